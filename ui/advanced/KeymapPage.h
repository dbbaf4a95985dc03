#pragma once
// The button remap page: what each of the controller's 21 remappable buttons is bound to, and binding
// it anew, by pressing keys on a key's check box (a controller the program does not recognise) or in
// the key picker of a key's button (every other model). The skin holds one layout of the keys per
// model with the same names; the page looks only inside the layout of the connected model.
#include <skinkit/notify_pump.h>

#include <array>
#include <string>
#include <vector>

#include "advanced/AdvancedPage.h"

namespace DuiLib {
class CTabLayoutUI;
}

class CAdvanceConfigKeymapVirtualWnd : public CAdvancedPage {
public:
    static constexpr int kKeyCount = 21;
    // The name part of each key, by key index: "checkboxKeymap_" and "btnKeymap_" are put before it.
    static const std::array<const wchar_t*, kKeyCount> kKeyNames;
    static std::wstring CheckBoxName(int key) { return std::wstring(L"checkboxKeymap_") + kKeyNames[key]; }
    static std::wstring ButtonName(int key) { return std::wstring(L"btnKeymap_") + kKeyNames[key]; }
    // The layout of a model and its item of "tabLayoutKeymap"; false for a model without one.
    static bool LayoutOf(int model, std::wstring& layout, int& item);

    void InitWindow() override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnDeviceConnect(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    // The layout and the mode of the controller the application record names.
    void SwitchDeviceUI();
    const std::wstring& CurrentLayout() const { return m_layoutName; }

    // Shows the first 21 key maps of a profile; nothing for null.
    void FillKeymaps(const stProfile* profile);
    // Writes a key control's binding record and shows it in the key's label.
    void SetControlKeymap(const std::wstring& name, int nKey, int nMapType, const std::vector<int>& keys,
                          bool bTurbo);

    // Only inside the current layout.
    DuiLib::CControlUI* FindPageControl(const std::wstring& name) override;

    SKIN_DECLARE_NOTIFY_MAP(CAdvanceConfigKeymapVirtualWnd);
    void OnNothing(DuiLib::TNotifyUI&) {}
    void OnClick(DuiLib::TNotifyUI& msg);
    void OnSelectChanged(DuiLib::TNotifyUI& msg);
    void OnSetFocus(DuiLib::TNotifyUI& msg);
    void OnItemSelect(DuiLib::TNotifyUI& msg);
    void OnValueChanged(DuiLib::TNotifyUI& msg);
    void OnValueChangedMove(DuiLib::TNotifyUI& msg);

private:
    void OnDeviceLastConfigReport(WPARAM wParam, LPARAM lParam);
    void OnGamepadKeyReport(WPARAM wParam);
    void OnPageSwitch();
    void SetControlTextColor(const std::wstring& name, DWORD color);

    // ---- edits
    void ShowKeyPicker(int key);
    void ToggleCapture(int key, bool selected);
    bool IsCapturing(int key);
    void OfferKey(int key, bool keyboard);
    void CheckCaptureTimeout();
    void EndCaptures();
    // The key's entry of the current profile rewritten and applied with read-back.
    static void StoreBinding(int nKey, int nMapType, const std::vector<int>& keys, bool bTurbo);
    // A control the controller's report never filled has no key of its own and takes no edit.
    bool HasOwnKey(const std::wstring& name);

    std::wstring m_layoutName;
    DuiLib::CTabLayoutUI* m_pTabLayout = nullptr;
};
