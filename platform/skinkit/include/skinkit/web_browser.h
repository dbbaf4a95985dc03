#pragma once
// The browser control without a web engine: it records the address it was sent to; a local page
// (file:///…) is shown as its text, block tags as line breaks, with a vertical scroll bar; any other
// address is never fetched and shows the background only. No event reaches the handler.
#include "skinkit/label.h"
#include "skinkit/layouts.h"

namespace DuiLib {

class CWebBrowserEventHandler {
public:
    virtual ~CWebBrowserEventHandler() = default;
};

class CWebBrowserUI : public CVerticalLayoutUI {
public:
    CWebBrowserUI();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;

    void SetWebBrowserEventHandler(CWebBrowserEventHandler* handler) { m_pEventHandler = handler; }
    CWebBrowserEventHandler* GetWebBrowserEventHandler() const { return m_pEventHandler; }
    void Navigate2(LPCTSTR url);
    CDuiString GetCurrentUrl() const { return m_sUrl; }

private:
    CDuiString m_sUrl;
    CWebBrowserEventHandler* m_pEventHandler = nullptr;
    CTextUI* m_pPage; // owned as the only child
};

} // namespace DuiLib
