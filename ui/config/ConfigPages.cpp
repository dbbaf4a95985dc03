// The editor's pages: the five section options choose the page of "tablayout_sub_config" for the
// connected protocol, and each page shown sets the layout's height and the picture of the controller part
// it is about.
#include <skinkit/gif_anim.h>
#include <skinkit/layouts.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "Log.h"
#include "config/ConfigUIMgr.h"
#include "core/Global.h"

namespace {

constexpr const wchar_t* kPages = L"tablayout_sub_config";
// What a stick page lays around its stick tabs: the side options above them and the frame.
constexpr int kStickTabsFrame = 100;

// Motion and stick pages by protocol: the 0x36 and 0x37 forms share a motion page, each has its own
// stick page; the older forms have one of each.
int PageOf(const wchar_t* option, int code) {
    const bool large = code == 0x36 || code == 0x37;
    if (wcscmp(option, L"opt_motion") == 0) return large ? 1 : 3;
    if (wcscmp(option, L"opt_joystick") == 0) return code == 0x37 ? 0 : code == 0x36 ? 2 : 4;
    if (wcscmp(option, L"opt_trigger") == 0) return 5;
    if (wcscmp(option, L"opt_keymap") == 0) return 6;
    return 7;
}

struct stPageLook {
    int height;
    const wchar_t* picture;
};
const stPageLook kPageLooks[8] = {
    {1500, L"file='%s\\joystick.gif'"}, {1540, L"file='%s\\motion.gif'"}, {1500, L"file='%s\\joystick.gif'"},
    {1540, L"file='%s\\motion.gif'"},   {1500, L"file='%s\\joystick.gif'"}, {875, L"file='%s\\trigger.gif'"},
    {1212, L"file='%s\\keymap.gif'"},   {1000, L"file='%s\\motion.gif'"},
};

} // namespace

bool CConfigUIMgr::SectionPageSelectChanged(DuiLib::TNotifyUI& msg) {
    if (!msg.pSender) return false;
    for (const wchar_t* option : {L"opt_motion", L"opt_joystick", L"opt_trigger", L"opt_keymap", L"opt_other"}) {
        if (msg.pSender->GetName().CompareNoCase(option) != 0) continue;
        if (msg.wParam != 0)
            if (auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(FindConfigControl(kPages)))
                tabs->SelectItem(PageOf(option, CGlobal::GetInstance()->GetProtocolCode()));
        return true;
    }
    return false;
}

void CConfigUIMgr::OnTabSelect_tablayout_sub_config(DuiLib::TNotifyUI& msg) {
    SetControlVisible(L"config_device_static", false);
    const std::wstring folder = CGlobal::GetInstance()->GetDeviceImgDir();
    std::wstring image;
    const int page = int(msg.wParam);
    if (page >= 0 && page < int(std::size(kPageLooks))) {
        int height = kPageLooks[page].height;
        // A stick page holds its stick tabs whole, however tall the model's layout made them.
        if (page == 0 || page == 2 || page == 4)
            if (DuiLib::CControlUI* sticks = FindConfigControl(L"tablayout_joystick"))
                height = std::max(height, sticks->GetFixedHeight() + kStickTabsFrame);
        msg.pSender->SetFixedHeight(height);
        msg.pSender->SetMinHeight(height);
        msg.pSender->SetMaxHeight(height);
        wchar_t text[512];
        swprintf_s(text, kPageLooks[page].picture, folder.c_str());
        image = text;
    }
    if (auto* gif = dynamic_cast<DuiLib::CGifAnimUI*>(FindConfigControl(L"config_device_gif"))) {
        gif->SetBkImage(image.c_str());
        gif->SetVisible(true);
    }
}
