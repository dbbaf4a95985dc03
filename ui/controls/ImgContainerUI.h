#pragma once
// A container that shows either its background image (show-normal, the default) or, instead of it,
// its foreground image.
#include <skinkit/container.h>

class CImgContainerUI : public DuiLib::CContainerUI {
public:
    CImgContainerUI();
    ~CImgContainerUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintBkImage(HDC hDC) override;
    void PaintForeImage(HDC hDC) override;

    // Repaints only on a change.
    void SetShowNormal(bool showNormal);
    bool IsShowNormal() const { return m_bShowNormal; }

private:
    bool m_bShowNormal = true;
};
