#include "tooltip.h"

#include <algorithm>
#include <map>

#include "control_tree.h"
#include "skinkit/builder.h"
#include "skinkit/label.h"
#include "skinkit/render.h"
#include "skinkit/window_impl.h"
#include "win32/misc.h"

namespace DuiLib {
namespace {

// The skin's tooltip layout; each named element is filled by the window's tooltip callback.
constexpr wchar_t kToolTipLayout[] = L"tooltip.xml";
constexpr int kPlainPadding = 4;
constexpr int kOffsetBelowPointer = 20;

class CToolTipWnd : public CWindowWnd {
public:
    explicit CToolTipWnd(CControlUI* control) : m_pControl(control) {}
    CControlUI* GetControl() const { return m_pControl; }
    LPCTSTR GetWindowClassName() const override { return L"DuiToolTipWnd"; }
    CPaintManagerUI& Manager() { return m_pm; }

protected:
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        if (uMsg == WM_CREATE) {
            m_pm.Init(m_hWnd);
            return 0;
        }
        LRESULT lRes = 0;
        if (m_pm.MessageHandler(uMsg, wParam, lParam, lRes)) return lRes;
        return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
    }
    void OnFinalMessage(HWND) override;

private:
    CControlUI* m_pControl; // compared only, never used: it may be gone
    CPaintManagerUI m_pm;
};

std::map<HWND, CToolTipWnd*>& Shown() {
    static std::map<HWND, CToolTipWnd*> shown; // by owner window
    return shown;
}

void CToolTipWnd::OnFinalMessage(HWND) {
    for (auto it = Shown().begin(); it != Shown().end(); ++it) {
        if (it->second != this) continue;
        Shown().erase(it);
        break;
    }
    delete this;
}

// The window object of a kit window, when it answers tooltip queries.
ICustomToolTipCallBack* CallbackOf(HWND hwnd) {
    auto* window = reinterpret_cast<CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return dynamic_cast<ICustomToolTipCallBack*>(window);
}

// Builds the tooltip's content into `pm`: the skin's layout with every named element asked for its
// text, or one label with the control's tooltip. The size to show it at; empty when nothing shows.
SIZE BuildContent(CPaintManagerUI& pm, CPaintManagerUI* owner, CControlUI* control) {
    const CDuiString tip = control->GetToolTip();
    CDialogBuilder builder;
    if (CControlUI* root = builder.Create(kToolTipLayout, nullptr, nullptr, &pm)) {
        pm.AttachRoot(root);
        ICustomToolTipCallBack* callback = CallbackOf(owner->GetPaintWindow());
        bool any = false;
        std::vector<CControlUI*> named;
        skinkit::ForEachInTree(root, [&named](CControlUI* c) {
            if (!c->GetName().IsEmpty()) named.push_back(c);
        });
        for (CControlUI* element : named) {
            const CDuiString text = callback ? callback->QueryToolTipText(control, element->GetName()) : CDuiString();
            element->SetText(text);
            any = any || !text.IsEmpty();
        }
        SIZE size = pm.GetInitSize();
        if (!any || size.cx <= 0 || size.cy <= 0) return SIZE{0, 0};
        // The layout's width is the most a tip takes: laid out at it, the box loses the room its
        // texts leave, so a short tip is a small box.
        root->SetPos(RECT{0, 0, size.cx, size.cy}, false);
        int slack = size.cx;
        for (CControlUI* element : named) {
            auto* label = dynamic_cast<CLabelUI*>(element);
            if (!label || label->GetText().IsEmpty()) continue;
            RECT text{0, 0, 0, 0};
            CRenderEngine::DrawText(pm.GetPaintDC(), &pm, text, label->GetText(), 0, label->GetFont(),
                                    DT_SINGLELINE | DT_CALCRECT);
            const RECT padding = label->GetTextPadding();
            const RECT at = label->GetPos();
            slack = std::min<int>(slack, (at.right - at.left) - (text.right - text.left) - padding.left - padding.right);
        }
        size.cx -= std::clamp(slack, 0, size.cx - 1);
        return size;
    }
    auto* label = new CLabelUI();
    label->SetText(tip);
    label->SetBkColor(0xFFFFFFE1);
    label->SetBorderColor(0xFF767676);
    label->SetBorderSize(1);
    label->SetTextPadding(RECT{kPlainPadding, 0, kPlainPadding, 0});
    pm.AttachRoot(label);
    RECT rc{0, 0, 0, 0};
    CRenderEngine::DrawText(pm.GetPaintDC(), &pm, rc, tip, 0, -1, DT_SINGLELINE | DT_CALCRECT);
    return SIZE{rc.right - rc.left + 2 * kPlainPadding, rc.bottom - rc.top + 2 * kPlainPadding};
}

} // namespace
} // namespace DuiLib

namespace skinkit {

void HideToolTip(HWND owner) {
    auto found = DuiLib::Shown().find(owner);
    if (found == DuiLib::Shown().end()) return;
    DuiLib::CToolTipWnd* tip = found->second;
    DuiLib::Shown().erase(found);
    DestroyWindow(tip->GetHWND()); // deletes it
}

void ToolTipPointerOver(HWND owner, DuiLib::CControlUI* hovered) {
    auto found = DuiLib::Shown().find(owner);
    if (found != DuiLib::Shown().end() && found->second->GetControl() != hovered) HideToolTip(owner);
}

void ShowToolTip(DuiLib::CPaintManagerUI* pm, DuiLib::CControlUI* control) {
    const HWND owner = pm ? pm->GetPaintWindow() : nullptr;
    if (!owner) return;
    auto shown = DuiLib::Shown().find(owner);
    if (shown != DuiLib::Shown().end() && shown->second->GetControl() == control) return; // still resting on it
    HideToolTip(owner);
    if (!control || control->GetToolTip().IsEmpty()) return;
    auto* tip = new DuiLib::CToolTipWnd(control);
    const SIZE size = DuiLib::BuildContent(tip->Manager(), pm, control);
    if (size.cx <= 0 || size.cy <= 0) {
        delete tip;
        return;
    }
    RECT window{};
    GetWindowRect(owner, &window);
    const POINT pointer = pm->GetMousePos();
    // Inside the owner window where it fits, above the pointer when there is no room below, and on
    // the screen in any case.
    int x = std::min<int>(window.left + pointer.x, window.right - size.cx);
    x = std::max<int>(x, window.left);
    int y = window.top + pointer.y + DuiLib::kOffsetBelowPointer;
    if (y + size.cy > window.bottom) y = std::max<int>(window.top, window.top + pointer.y - size.cy);
    x = std::clamp<int>(x, 0, std::max<int>(GetSystemMetrics(SM_CXSCREEN) - size.cx, 0));
    y = std::clamp<int>(y, 0, std::max<int>(GetSystemMetrics(SM_CYSCREEN) - size.cy, 0));
    if (!tip->Create(owner, L"", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, x, y, size.cx, size.cy)) {
        delete tip;
        return;
    }
    DuiLib::Shown()[owner] = tip;
    tip->ShowWindow(true, false);
}

} // namespace skinkit
