#include "skinkit/gif_anim.h"

#include "attribute_values.h"
#include "skinkit/image.h"
#include "skinkit/paint_manager.h"
#include "skinkit/render.h"

namespace DuiLib {
namespace {

constexpr UINT kFrameTimer = 1;
// Frames without a delay of their own (0 in the file) show this long, as browsers do.
constexpr int kDefaultDelay = 100;

} // namespace

CGifAnimUI::~CGifAnimUI() {
    if (m_pManager) m_pManager->KillTimer(this, kFrameTimer);
}

LPCTSTR CGifAnimUI::GetClass() const {
    return L"GifAnimUI";
}

LPVOID CGifAnimUI::GetInterface(LPCTSTR name) {
    if (name && skinkit::SameName(name, L"GifAnim")) return this;
    return CControlUI::GetInterface(name);
}

void CGifAnimUI::SetBkImage(LPCTSTR image) {
    CControlUI::SetBkImage(image);
    Sync();
}

void CGifAnimUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    CControlUI::SetAttribute(name, value);
    if (name && skinkit::SameName(name, L"bkimage")) Sync();
}

void CGifAnimUI::OnAttach() {
    m_sPlaying.Empty();
    Sync();
}

const TImageInfo* CGifAnimUI::CurrentImage() const {
    if (!m_pManager || m_sPlaying.IsEmpty()) return nullptr;
    const TDrawInfo* info = m_pManager->GetDrawInfo(m_sPlaying, nullptr);
    return info ? m_pManager->GetImageEx(info->sImageName, nullptr, info->dwMask) : nullptr;
}

int CGifAnimUI::GetFrameCount() const {
    const TImageInfo* image = CurrentImage();
    return image ? image->GetFrameCount() : 0;
}

void CGifAnimUI::Sync() {
    if (m_sPlaying == m_sBkImage && m_pManager) return;
    m_sPlaying = m_sBkImage;
    m_nFrame = 0;
    Invalidate();
    ArmTimer();
}

void CGifAnimUI::ArmTimer() {
    if (!m_pManager) return;
    const TImageInfo* image = CurrentImage();
    if (!image || image->GetFrameCount() < 2 || !m_pManager->GetPaintWindow()) {
        m_pManager->KillTimer(this, kFrameTimer);
        return;
    }
    const int delay = image->delays.size() > static_cast<size_t>(m_nFrame) ? image->delays[static_cast<size_t>(m_nFrame)] : 0;
    m_pManager->SetTimer(this, kFrameTimer, static_cast<UINT>(delay > 0 ? delay : kDefaultDelay));
}

void CGifAnimUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_TIMER && event.wParam == kFrameTimer) {
        Sync(); // a picture set through the base class shows from its first frame
        const int count = GetFrameCount();
        if (count > 1 && IsVisible()) {
            m_nFrame = (m_nFrame + 1) % count;
            Invalidate();
        }
        ArmTimer();
        return;
    }
    CControlUI::DoEvent(event);
}

void CGifAnimUI::PaintBkImage(HDC hDC) {
    Sync();
    const TImageInfo* image = CurrentImage();
    if (!image || image->GetFrameCount() < 2) {
        CControlUI::PaintBkImage(hDC);
        return;
    }
    const TDrawInfo* info = m_pManager->GetDrawInfo(m_sPlaying, nullptr);
    RECT dest = m_rcItem;
    if (info->bHasDest)
        dest = RECT{m_rcItem.left + info->rcDest.left, m_rcItem.top + info->rcDest.top, m_rcItem.left + info->rcDest.right,
                    m_rcItem.top + info->rcDest.bottom};
    const RECT source = info->bHasSource ? info->rcSource : RECT{0, 0, image->nX, image->nY};
    CRenderEngine::DrawImageFrame(hDC, image, m_nFrame, dest, source, info->rcCorner, info->uFade, info->bHole,
                                  info->bTiledX, info->bTiledY);
}

} // namespace DuiLib
