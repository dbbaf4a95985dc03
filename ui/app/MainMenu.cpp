#include "app/MainMenu.h"

#include <cwchar>
#include <iterator>

#include "IDevice.h"
#include "Ini.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "core/Global.h"

namespace main_menu {

namespace {

constexpr int kTopLevelWidth = 170;

const wchar_t* const kSkinItems[] = {
    L"menu_Skin_Talvusk",
    L"menu_Skin_Morvessa",
    L"menu_Skin_Modern_Talvusk",
    L"menu_Skin_Modern_Morvessa",
};

struct stItemAction {
    const wchar_t* name;
    stMenuChoice choice;
};
const stItemAction kItemActions[] = {
    {L"menu_setting", {MenuAction::Setting}},
    {L"menu_upgrade_online", {MenuAction::Update}},
    {L"menu_Skin_Talvusk", {MenuAction::Skin, 0, 0}},
    {L"menu_Skin_Morvessa", {MenuAction::Skin, 1, 0}},
    {L"menu_Skin_Modern_Talvusk", {MenuAction::Skin, 0, 1}},
    {L"menu_Skin_Modern_Morvessa", {MenuAction::Skin, 1, 1}},
    {L"menu_Test", {MenuAction::Test}},
};

bool SameName(const DuiLib::CControlUI* control, const wchar_t* name) {
    return control->GetName().CompareNoCase(name) == 0;
}

bool IsSkinItem(const DuiLib::CControlUI* control) {
    for (const wchar_t* name : kSkinItems)
        if (SameName(control, name)) return true;
    return false;
}

int ReadSetting(const wchar_t* file, const wchar_t* key) {
    const std::wstring path = CStaticPubFunc::GetExeDirectory() + file;
    LogPrintfW(L"ini file: %s", path.c_str());
    return CIni(path.c_str()).GetInt(L"General", key, 0, 10);
}

void PruneSkinItems(DuiLib::CMenuElementUI& skinMenu, const wchar_t* kept) {
    if (!kept) return;
    for (int i = 0; i < skinMenu.GetCount(); ++i) {
        DuiLib::CControlUI* item = skinMenu.GetItemAt(i);
        if (!item || !IsSkinItem(item)) continue;
        if (SameName(item, kept)) {
            item->SetEnabled(true);
            continue;
        }
        skinMenu.RemoveAt(i); // destroys the item
        --i;
    }
}

} // namespace

stMenuSettings ReadMenuSettings() {
    stMenuSettings settings;
    settings.nSkin = ReadSetting(L"Skin.ini", L"Skin");
    settings.nUIType = ReadSetting(L"UIType.ini", L"UIType");
    settings.nShowChangeUIType = ReadSetting(L"UIType.ini", L"ShowChangeUIType");
    return settings;
}

const wchar_t* KeptSkinItem(int nUIType, int nSkin) {
    const bool partner = nSkin == 1;
    if (nUIType == 0) return partner ? L"menu_Skin_Modern_Morvessa" : L"menu_Skin_Modern_Talvusk";
    if (nUIType == 1) return partner ? L"menu_Skin_Morvessa" : L"menu_Skin_Talvusk";
    return nullptr;
}

void AdaptMainMenu(DuiLib::CMenuUI& root, const stMenuSettings& settings) {
    for (int i = 0; i < root.GetCount(); ++i) {
        DuiLib::CControlUI* item = root.GetItemAt(i);
        if (!item) continue;
        if (SameName(item, L"menu_Skin")) {
            if (settings.nShowChangeUIType == 0) item->SetVisible(false);
            if (auto* skinMenu = dynamic_cast<DuiLib::CMenuElementUI*>(item))
                PruneSkinItems(*skinMenu, KeptSkinItem(settings.nUIType, settings.nSkin));
        } else if (SameName(item, L"menu_Test")) {
            item->SetVisible(false);
        }
        item->SetFixedWidth(kTopLevelWidth);
    }
}

void ShowMainMenu(DuiLib::CPaintManagerUI& pm, POINT anchor, std::unique_ptr<DuiLib::CMenuWnd>& current) {
    current.reset();
    current = std::make_unique<DuiLib::CMenuWnd>();
    if (!current->Init(nullptr, L"menuMain.xml", anchor, &pm, nullptr,
                       DuiLib::eMenuAlignment_Left | DuiLib::eMenuAlignment_Top))
        return;
    const stMenuSettings settings = ReadMenuSettings();
    if (DuiLib::CMenuUI* root = current->GetMenuRoot()) AdaptMainMenu(*root, settings);
}

stMenuChoice FindMenuAction(const wchar_t* name) {
    if (!name) return {};
    for (const stItemAction& entry : kItemActions)
        if (wcscasecmp(name, entry.name) == 0) return entry.choice;
    return {};
}

const wchar_t* MenuRecordName(WPARAM wParam) {
    auto* record = reinterpret_cast<DuiLib::MenuCmdRecord*>(wParam);
    if (!record) return nullptr;
    LogPrintfW(L"pMenuCmd->szName(%s), pMenuCmd->szUserData(%s), pMenuCmd->szText(%s)",
               record->szName.GetData(), record->szUserData.GetData(), record->szText.GetData());
    return record->szName.GetData();
}

bool ToggleTestMode() {
    // Process-wide: the library starts with the controller out of test mode.
    static bool s_bTestMode = false;
    IDevice* device = CGlobal::GetInstance()->GetGlobalParam()->pDevice;
    if (device) device->SetTestMode(s_bTestMode ? 0 : 1);
    s_bTestMode = !s_bTestMode;
    return true;
}

} // namespace main_menu
