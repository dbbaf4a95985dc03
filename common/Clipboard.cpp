#include <cwchar>
#include <string>

#include "StaticPubFunc.h"

bool CopyTextToClipboard(const std::wstring& strText, HWND hWndOwner) {
    if (!OpenClipboard(hWndOwner)) return false;
    EmptyClipboard();
    SIZE_T bytes = (strText.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!block) {
        CloseClipboard();
        return false;
    }
    auto* text = static_cast<wchar_t*>(GlobalLock(block));
    wmemcpy(text, strText.c_str(), strText.size() + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
    return true;
}
