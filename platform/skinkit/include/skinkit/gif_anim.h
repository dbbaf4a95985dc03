#pragma once
// An animated picture: its "bkimage" is a GIF whose frames it plays with their own delays on a control
// timer; while hidden the frames do not advance. A new picture starts again at the first frame.
#include "skinkit/control.h"
#include "skinkit/image.h"

namespace DuiLib {

class CGifAnimUI : public CControlUI {
public:
    ~CGifAnimUI() override;
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;

    // Restarts the animation at frame 0 with the new picture.
    void SetBkImage(LPCTSTR image);
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    // The frame painted now (0 for a still picture), and how many the picture has (0 when none).
    int GetCurrentFrame() const { return m_nFrame; }
    int GetFrameCount() const;

    void DoEvent(TEventUI& event) override;
    void PaintBkImage(HDC hDC) override;

protected:
    void OnAttach() override;

private:
    // Starts over when the picture differs from the one being played.
    void Sync();
    void ArmTimer();
    const TImageInfo* CurrentImage() const;

    CDuiString m_sPlaying;
    int m_nFrame = 0;
};

} // namespace DuiLib
