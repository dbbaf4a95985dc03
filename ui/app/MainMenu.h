#pragma once
// The main menu of both main windows ("menuMain.xml"): the settings that shape it, the pruning of its
// skin items, and what each item does.
#include <skinkit/menu.h>

#include <memory>

namespace main_menu {

// Read anew every time the menu opens, so a change just written shows at once.
struct stMenuSettings {
    int nSkin = 0;             // Skin.ini [General] Skin: 1 partner edition, anything else standard
    int nUIType = 0;           // UIType.ini [General] UIType: 0 classic, 1 modern
    int nShowChangeUIType = 0; // UIType.ini [General] ShowChangeUIType: 0 hides the skin submenu
};
stMenuSettings ReadMenuSettings();

// The one skin item that stays: the other layout of the running edition; null when the layout is
// neither 0 nor 1 (all four stay).
const wchar_t* KeptSkinItem(int nUIType, int nSkin);

// Hides "menu_Skin" unless the change is allowed and "menu_Test" always, prunes the skin items, and
// gives every top-level item the width 170.
void AdaptMainMenu(DuiLib::CMenuUI& root, const stMenuSettings& settings);

// Destroys the previous menu, then builds, adapts and shows a new one with its top-left corner at
// `anchor` (screen), posting choices to the window of `pm`.
void ShowMainMenu(DuiLib::CPaintManagerUI& pm, POINT anchor, std::unique_ptr<DuiLib::CMenuWnd>& current);

enum class MenuAction { None, Setting, Update, Skin, Test };
struct stMenuChoice {
    MenuAction action = MenuAction::None;
    int nSkin = 0;   // for Skin
    int nUIType = 0; // for Skin
};
// The action of an item, by its name without regard to case.
stMenuChoice FindMenuAction(const wchar_t* name);

// Runs the action of the item named `name` on the window (OnMenuClicked_Setting, ShowUpdateDlg,
// ChangeSkin, OnMenuClicked_Test) and returns its result; false for a name that is none of the items.
template <class Window> bool RunMenuAction(Window& window, const wchar_t* name) {
    const stMenuChoice choice = FindMenuAction(name);
    switch (choice.action) {
    case MenuAction::Setting:
        return window.OnMenuClicked_Setting();
    case MenuAction::Update:
        return window.ShowUpdateDlg();
    case MenuAction::Skin:
        return window.ChangeSkin(choice.nSkin, choice.nUIType);
    case MenuAction::Test:
        return window.OnMenuClicked_Test();
    case MenuAction::None:
        break;
    }
    return false;
}

// Logs a menu-click record and returns its item name; null for no record.
const wchar_t* MenuRecordName(WPARAM wParam);

// The test-mode item: switches the controller's test mode on, then off at the next choice. True always.
bool ToggleTestMode();

} // namespace main_menu
