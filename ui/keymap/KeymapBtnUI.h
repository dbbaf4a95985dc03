#pragma once
// The key-capture button ("KeymapBtn"): shows what its key is bound to and, once clicked, builds a new
// binding from the keyboard and controller keys its manager hands it. Esc ends the capture
// ("keymapstop"), a right click binds the key to nothing ("keymapchange"); every activation sends
// "keymapstart". Its name ("key_a" …) gives its own key; its user data names the key's turbo check box.
//
// And the layout of a page's capture buttons ("KeymapVerticalLayout"), which ends the capture of its
// group when Esc reaches the layout itself.
#include <skinkit/layouts.h>

#include <string>

#include "keymap/KeyButtonBase.h"
#include "keymap/KeyCodes.h"

class CKeymapBtnUI : public CKeyButtonBaseUI {
public:
    CKeymapBtnUI();
    ~CKeymapBtnUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    bool Activate() override;
    void DoEvent(DuiLib::TEventUI& event) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintStatusImage(HDC hDC) override;
    void PaintText(HDC hDC) override;
    void PaintBorder(HDC hDC) override;
    void Selected(bool bSelected, bool bTriggerEvent = true) override;

    // Replaces the binding without the capture rule; a keyboard binding shows its text.
    void SetKeymap(int type, const std::vector<int>& keys) override;
    stKeymapKeys GetKeys() const { return m_keys; }
    // One captured keyboard key; a key without a capture text is ignored.
    void AddKeyboardKey(int virtualKey);
    // One controller key report (the key mask; the state byte is not used).
    void AddPadKeys(uint32_t mask, uint8_t state);
    // Binds the button back to its own key and ends its capture.
    void ResetDefault();
    void InitDefault();

    void SetTurboState(bool on);
    // True while the turbo box is shown and ticked.
    bool GetTurboState() const;
    void UpdateTurboVisible();
    void UpdateKeyPicture();
    // True unless the binding is exactly the button's own key.
    bool IsRemapped() const;
    // The application key index of a one-bit controller mask (-1 for bit 2, -2 for a key without index).
    static int Transform2AppKey(uint32_t mask);
    // The key the button stands for, by its name.
    int OwnKey() const { return GetKeyIndexByName(m_sName.GetData()); }

    bool IsWaitingKey() const { return m_bWaitingKey; }
    DWORD GetSelectedBorderColor() const { return m_dwSelectedBorderColor; }
    // The press text as shown: the language text of the id, or the text itself.
    std::wstring GetPressBindText() const;

private:
    void Rebind(int key);

    stKeymapKeys m_keys;
    DWORD m_dwSelectedBorderColor = 0;
    bool m_bPressBindResourceText = true;
    bool m_bWaitingKey = false;
    bool m_bCaptureStarted = false;
    std::wstring m_sPressBindText = L"pressbind";
    std::wstring m_sPressText;
};

class CKeymapVerticalLayoutUI : public DuiLib::CVerticalLayoutUI {
public:
    CKeymapVerticalLayoutUI();
    ~CKeymapVerticalLayoutUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void DoEvent(DuiLib::TEventUI& event) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;

    const std::wstring& GetKeymapGroupName() const { return m_sKeymapGroupName; }

private:
    std::wstring m_sKeymapGroupName;
};
