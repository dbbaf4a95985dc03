#pragma once
// The program's entry: logging, the self-update step, one running copy per edition, the old-log
// clean-up, the hidden message-only window that loads Lumisk, Lumisk's loop and the shutdown.
#include <windows.h>

namespace launcher {

// Exit statuses of the program.
enum ExitStatus : int {
    kExitOk = 0,              // normal end, second copy, update installed
    kExitUiLibraryBroken = 1, // Lumisk missing, refused to load, or without ordinal 1 or 2
    kExitNoMainWindow = 2,    // TesterWndCreate returned no application record
    kExitNoHiddenWindow = 3,  // the hidden window could not be created
    kExitUpdateFailed = 4,    // the update form could not wait for the old program
};

} // namespace launcher

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow);
ATOM MyRegisterClass(HINSTANCE hInstance);
BOOL InitInstance(HINSTANCE hInstance);
LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
