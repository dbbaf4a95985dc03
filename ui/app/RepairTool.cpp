#include "app/RepairTool.h"

#include <skinkit/resources.h>

#include "Ini.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "korvane_hosts.h"
#include "win32/shell.h"

namespace main_wnd {

std::wstring RepairToolPageAddress(const std::wstring& language) {
    const char* site =
        language == L"chs" ? KORVANE_SUPPORT_HOST_MAINLAND : KORVANE_SUPPORT_HOST_INTERNATIONAL;
    return AnsiToUnicode(std::string(site) + "/support/controller/pc-tool-Mendrel");
}

bool OpenRepairToolPage() {
    CScopeLog trace("main_wnd::OpenRepairToolPage");
    const std::wstring address =
        RepairToolPageAddress(DuiLib::CResourceManager::GetInstance()->GetLanguage().GetData());
    LogPrintfW(L"repair tool page: %s", address.c_str());
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
    return reinterpret_cast<intptr_t>(result) > 32;
}

int RepairToolHoverWidth(int language) {
    switch (language) {
    case 2:
        return 150;
    case 3:
        return 180;
    case 4:
        return 140;
    default:
        return 100;
    }
}

void SetRepairToolButtonWidth(DuiLib::CControlUI* button, bool hovering) {
    if (!button) return;
    int width = kRepairToolRestWidth;
    if (hovering) {
        const std::wstring iniPath = GetProgramIniPath();
        LogPrintfW(L"ini file: %s", iniPath.c_str());
        width = RepairToolHoverWidth(CIni(iniPath.c_str()).GetInt(L"General", L"Language", 1, 10));
    }
    button->SetMinWidth(width);
    button->SetMaxWidth(width);
    button->SetFixedWidth(width);
}

} // namespace main_wnd
