#include "app/SkinSwitch.h"

#include <skinkit/resources.h>

#include "Ini.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "app/MainWndShared.h"
#include "controls/MsgBox.h"

namespace skin_switch {

namespace {

RestartLauncher& Launcher() {
    static RestartLauncher launcher;
    return launcher;
}

// Started at once rather than queued: the program quits right after, and a queued launch could be
// dropped with the worker's queue when the library shuts down.
void OpenWithShell(const stRestartCommand& command) {
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", AnsiToUnicode(command.strFile).c_str(),
                                           AnsiToUnicode(command.strParameters).c_str(), nullptr, SW_HIDE);
    if (reinterpret_cast<INT_PTR>(result) <= 32)
        LogPrintfA("restart: cannot open %s (%d)", command.strFile.c_str(),
                   static_cast<int>(reinterpret_cast<INT_PTR>(result)));
}

std::wstring IniPath(const wchar_t* file) {
    const std::wstring path = CStaticPubFunc::GetExeDirectory() + file;
    LogPrintfW(L"ini file: %s", path.c_str());
    return path;
}

} // namespace

bool ConfirmChange(HWND owner) {
    const DuiLib::CDuiString text = DuiLib::CResourceManager::GetInstance()->GetText(L"ChangeSkin_tips_text");
    return CMsgBox::ShowMsgBox(owner, text.GetData(), L"tip_text", MB_YESNO | MB_ICONQUESTION, 0, nullptr,
                               kMsgBoxNoPreset) == IDYES;
}

bool ChangeSkin(DuiLib::WindowImplBase& window, int nSkin, int nUIType) {
    if (!ConfirmChange(window.GetHWND())) return false;
    CIni(IniPath(L"Skin.ini").c_str()).WriteInt(L"General", L"Skin", nSkin, 10);
    CIni(IniPath(L"UIType.ini").c_str()).WriteInt(L"General", L"UIType", nUIType, 10);
    RestartProgram(window);
    return true;
}

int NextThemeMode(int nTheme) {
    if (nTheme == 0) return 1;
    if (nTheme == 1) return 0;
    return nTheme;
}

bool ChangeThemeMode(DuiLib::WindowImplBase& window) {
    if (!ConfirmChange(window.GetHWND())) return false;
    const int nTheme = CIni(IniPath(L"Skin.ini").c_str()).GetInt(L"General", L"ThemeMode", 0, 10);
    CIni(IniPath(L"Skin.ini").c_str()).WriteInt(L"General", L"ThemeMode", NextThemeMode(nTheme), 10);
    RestartProgram(window);
    return true;
}

stRestartCommand BuildRestartCommand(const std::wstring& folder, const std::wstring& program) {
    stRestartCommand command;
    command.strFile = UnicodeToAnsi(folder + L"Restart.sh");
    std::wstring parameters = L"\"" + folder + L"\" ";
    // A name with blanks stays one argument.
    parameters += program.find_first_of(L" \t") == std::wstring::npos ? program : L"\"" + program + L"\"";
    command.strParameters = UnicodeToAnsi(parameters);
    return command;
}

void RestartProgram(DuiLib::WindowImplBase& window) {
    CScopeLog trace("skin_switch::RestartProgram");
    const stRestartCommand command =
        BuildRestartCommand(CStaticPubFunc::GetExeDirectory(), CStaticPubFunc::GetExeFileName());
    LogPrintfA("restart: %s %s", command.strFile.c_str(), command.strParameters.c_str());
    if (Launcher())
        Launcher()(command);
    else
        OpenWithShell(command);
    // Restart.sh waits for this process to end; the quit path lets a running upgrade or write finish.
    main_wnd::Quit(window);
}

void SetRestartLauncher(RestartLauncher launcher) {
    Launcher() = std::move(launcher);
}

} // namespace skin_switch
