#pragma once
// The buttons of a macro step, drawn as cells of the macro key strip ("size" gives the cell, 32 cells
// in key-code order) joined by a plus picture:
// - "MacromapBtn" captures the keys the controller reports while it is selected ("macromapstart" on
//   activation, "macromapstop" on Esc, "macromapchange" when a right click empties it);
// - "MacromapSelBtn" opens the macro key picker and sends "macromapsave" when the user confirmed it.
#include <skinkit/option.h>

#include <string>
#include <vector>

class CMacromapBtnUI : public DuiLib::COptionUI {
public:
    enum { kEmpty = 0, kWaiting = 1, kBound = 2 };

    CMacromapBtnUI();
    ~CMacromapBtnUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    bool Activate() override;
    void DoEvent(DuiLib::TEventUI& event) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintStatusImage(HDC hDC) override;
    void PaintText(HDC hDC) override;
    void Selected(bool bSelected, bool bTriggerEvent = true) override;

    void SetMapKeys(const std::vector<int>& keys);
    std::vector<int> GetMapKeys() const { return m_keys; }
    // One controller report: its key mask and stick byte. The first report after selection replaces
    // the keys; later ones add what the step's rule allows.
    void AddPadKeys(uint32_t mask, uint8_t sticks);
    int GetMapState() const { return m_nMapState; }

private:
    // Paints `text` (a language id when `resource`) by the option's rules, in `font` when it is set.
    void PaintTextAs(HDC hDC, const std::wstring& text, bool resource, int font);

    std::vector<int> m_keys;
    int m_nMapState = kEmpty;
    bool m_bClickResourceText = true;
    bool m_bWaitResourceText = true;
    std::wstring m_sClickText = L"clickbind";
    std::wstring m_sWaitText = L"waitbind";
    std::wstring m_sPlusNormalImage;
    std::wstring m_sPlusSelectedImage;
};

class CMacromapSelBtnUI : public DuiLib::COptionUI {
public:
    CMacromapSelBtnUI();
    ~CMacromapSelBtnUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    // Space and Return open the picker too, as the kit's button does.
    bool Activate() override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintStatusImage(HDC hDC) override;
    void PaintText(HDC hDC) override;

    void SetMapKeys(const std::vector<int>& keys);
    std::vector<int> GetMapKeys() const { return m_keys; }

private:
    std::vector<int> m_keys;
    std::wstring m_sPlusNormalImage;
    std::wstring m_sPlusSelectedImage;
};

// The descriptions a step button draws for its keys (selected: the selected strip and plus).
std::vector<std::wstring> MacroKeyPictures(const DuiLib::COptionUI& button, const std::vector<int>& keys,
                                           const std::wstring& plusNormal, const std::wstring& plusSelected);
