#pragma once
// The skinned window: a window object with a paint manager, built from a layout file, that routes the
// kit's notifications through its message map and pages.
#include "skinkit/builder.h"
#include "skinkit/message_filter.h"
#include "skinkit/notify_pump.h"
#include "skinkit/paint_manager.h"
#include "skinkit/resources.h"
#include "skinkit/window_wnd.h"

namespace DuiLib {

// Asked by a custom tooltip for the text of each named element of its layout.
class ICustomToolTipCallBack {
public:
    virtual ~ICustomToolTipCallBack() = default;
    virtual CDuiString QueryToolTipText(CControlUI* control, LPCTSTR elementName) = 0;
};

class WindowImplBase : public CWindowWnd,
                       public CNotifyPump,
                       public INotifyUI,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback,
                       public IQueryControlText,
                       public ICustomToolTipCallBack {
public:
    WindowImplBase() = default;
    ~WindowImplBase() override;

    // Layout file (or inline XML) of the window, read from GetSkinFolder() + GetSkinFile().
    virtual CDuiString GetSkinFolder() { return CDuiString(); }
    virtual CDuiString GetSkinFile() = 0;
    // After the layout is built and attached, before the window is shown by its creator.
    virtual void InitWindow() {}

    // Hands the notification to the pump (pages first, then this window's map).
    void Notify(TNotifyUI& msg) override;
    // "closebtn" closes with 0; "minbtn", "maxbtn", "restorebtn" send the system command.
    virtual void OnClick(TNotifyUI& msg);

    // The window's pre-message filter: Enter and Escape key-downs go to ResponseDefaultKeyEvent, which
    // consumes them only when it answers true; nothing else is consumed.
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
    virtual bool ResponseDefaultKeyEvent(WPARAM wParam) { return false; }

    CControlUI* CreateControl(LPCTSTR pstrClass) override { return nullptr; }
    LPCTSTR QueryControlText(LPCTSTR lpstrId, LPCTSTR lpstrType) override { return nullptr; }
    CDuiString QueryToolTipText(CControlUI* control, LPCTSTR elementName) override { return CDuiString(); }

    // The message order: the window's own handlers below, HandleCustomMessage, the paint manager,
    // the default procedure.
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // Clears bHandled: private messages reach the paint manager and the default procedure.
    virtual LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);

    // WM_CREATE: drops the caption bits, binds the paint manager, builds and attaches the layout (a
    // layout that cannot be built fails the creation), takes the layout's size for a default-size
    // window, then InitWindow.
    virtual LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    // These three clear bHandled, so the default handling follows.
    virtual LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    // SC_CLOSE sends WM_CLOSE(0); other commands go to the default procedure, and "maxbtn" and
    // "restorebtn" follow the maximised state.
    virtual LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    // HTCAPTION in the layout's caption area except over controls that take input; the "sizebox"
    // borders give the resize codes.
    virtual LRESULT OnNcHitTest(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);

    CPaintManagerUI m_PaintManager;

protected:
    // Detaches from the paint manager and destroys the control tree; does not delete the object.
    void OnFinalMessage(HWND hWnd) override;

    SKIN_DECLARE_NOTIFY_MAP(WindowImplBase);
};

} // namespace DuiLib
