#include "skinkit/web_browser.h"

#include <fstream>
#include <iterator>

#include "attribute_values.h"
#include "page_text.h"
#include "skinkit/paint_manager.h"
#include "skinkit/render.h"
#include "win32/text.h"

namespace DuiLib {
namespace {

// The page's text, as tall as its wrapped lines at the width it is given.
class CPageTextUI : public CTextUI {
public:
    CPageTextUI() { SetTextStyle(DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX); }

    SIZE EstimateSize(SIZE szAvailable) override {
        if (m_sText.IsEmpty() || !m_pManager) return SIZE{0, 1};
        const RECT pad = GetTextPadding();
        RECT rc{0, 0, std::max<LONG>(szAvailable.cx - pad.left - pad.right, 1), 0};
        CRenderEngine::DrawText(m_pManager->GetPaintDC(), m_pManager, rc, m_sText, 0, m_iFont,
                                m_uTextStyle | DT_CALCRECT);
        return SIZE{0, rc.bottom - rc.top + pad.top + pad.bottom};
    }
};

int HexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// The local path of a "file:///…" address (percent escapes decoded as UTF-8), or empty.
std::string LocalPathOf(std::wstring_view url) {
    constexpr std::wstring_view kScheme = L"file://";
    if (url.size() <= kScheme.size() || !skinkit::SameName(url.substr(0, kScheme.size()), kScheme)) return {};
    std::wstring_view rest = url.substr(kScheme.size());
    if (rest.empty() || rest.front() != L'/') return {}; // a host name: not a local file
    rest = rest.substr(0, rest.find_first_of(L"?#"));
    std::string bytes;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == L'%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
            bytes += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
            i += 2;
        } else {
            bytes += platform::win32::WideToUtf8(std::wstring_view(&rest[i], 1));
        }
    }
    return bytes;
}

} // namespace

CWebBrowserUI::CWebBrowserUI() : m_pPage(new CPageTextUI()) {
    EnableScrollBar(true, false);
    Add(m_pPage);
}

LPCTSTR CWebBrowserUI::GetClass() const {
    return L"WebBrowserUI";
}

LPVOID CWebBrowserUI::GetInterface(LPCTSTR name) {
    if (name && skinkit::SameName(name, L"WebBrowser")) return static_cast<CWebBrowserUI*>(this);
    return CVerticalLayoutUI::GetInterface(name);
}

void CWebBrowserUI::Navigate2(LPCTSTR url) {
    m_sUrl = url ? url : L"";
    std::wstring text;
    // Only a local page is read; nothing is ever fetched from the network.
    const std::string path = LocalPathOf(m_sUrl.str());
    if (!path.empty()) {
        std::ifstream file(path, std::ios::binary);
        if (file) {
            const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            text = skinkit::HtmlToText(platform::win32::Utf8ToWide(bytes));
        }
    }
    m_pPage->SetText(text.c_str());
    ScrollToTop();
    NeedUpdate();
}

} // namespace DuiLib
