// The paint manager's life, its tree, layout at paint time and the process-wide skin source.
#include "skinkit/paint_manager.h"

#include <cassert>

#include "cairo_util.h"
#include "name_lookups.h"
#include "paint_manager_registry.h"
#include "rect_util.h"
#include "skinkit/dispatch.h"
#include "resource_store.h"
#include "win32/errors.h"
#include "win32/text.h"

namespace DuiLib {
namespace {

HINSTANCE g_instance = nullptr;
HINSTANCE g_resourceDll = nullptr;

} // namespace

CPaintManagerUI::CPaintManagerUI() {
    m_defaultFont.sFontName = L"";
    m_defaultFont.iSize = 12;
    skinkit::RegisterPaintManager(this);
}

CPaintManagerUI::~CPaintManagerUI() {
    *m_alive = false;
    skinkit::UnregisterPaintManager(this);
    KillAllTimers();
    m_postedNotify.clear();
    DestroyRoot();
}

void CPaintManagerUI::DestroyRoot() {
    CControlUI* root = m_pRoot;
    if (!root) return;
    // Detached now (no longer found, painted or hit); deleted when no handler on the stack can still
    // be using one of its controls.
    root->SetManager(nullptr, nullptr, false);
    m_pRoot = nullptr;
    m_pFocus = nullptr;
    CDispatchScope::DeleteControl(root);
}

void CPaintManagerUI::SetInstance(HINSTANCE instance) {
    g_instance = instance;
}

HINSTANCE CPaintManagerUI::GetInstance() {
    return g_instance;
}

void CPaintManagerUI::SetResourceDll(HINSTANCE instance) {
    g_resourceDll = instance;
}

HINSTANCE CPaintManagerUI::GetResourceDll() {
    return g_resourceDll ? g_resourceDll : g_instance;
}

void CPaintManagerUI::SetResourceType(int type) {
    skinkit::ResourceStore::Get().SetType(type);
}

int CPaintManagerUI::GetResourceType() {
    return skinkit::ResourceStore::Get().GetType();
}

void CPaintManagerUI::SetResourcePath(LPCTSTR path) {
    skinkit::ResourceStore::Get().SetPath(path ? path : L"");
}

CDuiString CPaintManagerUI::GetResourcePath() {
    return CDuiString(skinkit::ResourceStore::Get().GetPath());
}

bool CPaintManagerUI::SetResourceZip(LPCTSTR zip, bool cached, LPCTSTR password) {
    if (password && *password) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    return skinkit::ResourceStore::Get().SetZip(zip ? zip : L"", cached);
}

void CPaintManagerUI::CheckThread() const {
    assert(std::this_thread::get_id() == m_owner && "skin kit used from a thread that does not own the window");
}

bool CPaintManagerUI::AttachRoot(CControlUI* root) {
    CheckThread();
    if (!root || root->GetParent()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (root == m_pRoot) return true;
    DestroyRoot();
    m_pRoot = root;
    root->SetManager(this, nullptr, true);
    NeedUpdate();
    return true;
}

void CPaintManagerUI::NeedUpdate() {
    m_bUpdateNeeded = true;
    Invalidate();
}

RECT CPaintManagerUI::ClientRect() const {
    RECT client{0, 0, m_szClient.cx, m_szClient.cy};
    if (m_hWndPaint) GetClientRect(m_hWndPaint, &client);
    return client;
}

void CPaintManagerUI::Invalidate() {
    CheckThread();
    m_rcInvalid = ClientRect();
    if (m_hWndPaint) InvalidateRect(m_hWndPaint, nullptr, FALSE);
}

void CPaintManagerUI::Invalidate(const RECT& rc) {
    CheckThread();
    RECT clipped;
    if (!skinkit::Intersect(clipped, rc, ClientRect())) return;
    m_rcInvalid = skinkit::Union(m_rcInvalid, clipped);
    if (m_hWndPaint) InvalidateRect(m_hWndPaint, &clipped, FALSE);
}

void CPaintManagerUI::LayoutIfNeeded(SIZE client) {
    if (client.cx != m_szClient.cx || client.cy != m_szClient.cy) {
        m_szClient = client;
        m_bUpdateNeeded = true;
    }
    if (!m_pRoot) return;
    // Estimates may change sizes (auto-size controls); a second pass settles them.
    for (int pass = 0; pass < 2 && m_bUpdateNeeded; ++pass) {
        m_bUpdateNeeded = false;
        m_pRoot->SetPos(RECT{0, 0, client.cx, client.cy}, false);
    }
    m_bUpdateNeeded = false;
}

void CPaintManagerUI::Render(HDC hDC, SIZE client, const RECT& rcPaint) {
    CheckThread();
    LayoutIfNeeded(client);
    m_rcInvalid = RECT{0, 0, 0, 0};
    cairo_t* cr = platform::gdi::GetDCCairo(hDC);
    RECT rc;
    if (!cr || !m_pRoot || !skinkit::Intersect(rc, rcPaint, RECT{0, 0, client.cx, client.cy})) return;
    cairo_save(cr);
    skinkit::ClipRect(cr, rc);
    m_pRoot->DoPaint(hDC, rc);
    cairo_restore(cr);
}

HDC CPaintManagerUI::GetPaintDC() {
    if (!m_measure) m_measure = std::make_unique<platform::gdi::ImageDC>(1, 1);
    return m_measure->dc();
}

void CPaintManagerUI::OnControlDetached(CControlUI* control) {
    if (m_pFocus == control) {
        m_pFocus = nullptr;
        control->m_bFocused = false;
    }
    if (m_pRoot == control) m_pRoot = nullptr;
    if (m_pEventClick == control) {
        m_pEventClick = nullptr;
        m_bMouseCapture = false;
    }
    if (m_pEventHover == control) m_pEventHover = nullptr;
    std::erase(m_enteredControls, control);
    std::erase_if(m_postedNotify, [control](const TQueuedNotify& q) { return q.msg.pSender == control; });
    KillTimer(control);
}

void CPaintManagerUI::SetInitSize(int cx, int cy) {
    m_szInitWindowSize = SIZE{cx, cy};
}

void CPaintManagerUI::SetDpiScale(int percent) {
    if (percent <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return;
    }
    m_nDpiScale = percent;
    NeedUpdate();
}

int CPaintManagerUI::ScaleValue(int value) const {
    return m_nDpiScale == 100 ? value : MulDiv(value, m_nDpiScale, 100);
}

RECT CPaintManagerUI::ScaleRect(const RECT& rc) const {
    return RECT{ScaleValue(rc.left), ScaleValue(rc.top), ScaleValue(rc.right), ScaleValue(rc.bottom)};
}

} // namespace DuiLib
