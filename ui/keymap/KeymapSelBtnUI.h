#pragma once
// The key-picker button ("KeymapSelBtn"): shows a binding like the capture button, but a click (or
// Space or Enter) opens the key picker; when the user confirms it the button takes the chosen binding
// and sends "keymapsave". Its name ("key_a_sel" …) gives its own key (-1 for any other name); its user
// data names the key's turbo check box.
#include <vector>

#include "keymap/KeyButtonBase.h"
#include "keymap/KeyCodes.h"

class CKeymapSelBtnUI : public CKeyButtonBaseUI {
public:
    CKeymapSelBtnUI();
    ~CKeymapSelBtnUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    bool Activate() override;
    void PaintStatusImage(HDC hDC) override;
    void PaintText(HDC hDC) override;

    // Stores the binding as given; a keyboard binding shows its text.
    void SetKeymap(int type, const std::vector<int>& keys) override;
    const std::vector<int>* GetKeys() const { return &m_vecKeys; }
    int GetKeymapType() const { return m_nKeymapType; }
    void ResetDefault();
    void SetTurboState(bool on);
    void UpdateTurboVisible(int unused = 0);
    void UpdateKeyPicture();
    bool IsRemapped() const;
    int OwnKey() const { return GetKeyIndexBySelName(m_sName.GetData()); }

private:
    int m_nKeymapType = keymap::kPadBinding;
    std::vector<int> m_vecKeys;
};
