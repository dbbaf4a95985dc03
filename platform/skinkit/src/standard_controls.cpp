#include "standard_controls.h"

#include "attribute_values.h"
#include "skinkit/button.h"
#include "skinkit/container.h"
#include "skinkit/edit.h"
#include "skinkit/label.h"
#include "skinkit/layouts.h"
#include "skinkit/option.h"
#include "skinkit/progress.h"
#include "skinkit/richedit.h"
#include "skinkit/slider.h"
#include "skinkit/combo.h"
#include "skinkit/list.h"
#include "skinkit/menu.h"
#include "skinkit/gif_anim.h"
#include "skinkit/web_browser.h"
#include "skinkit/scrollbar.h"

namespace skinkit {
namespace {

template <class T>
DuiLib::CControlUI* Make() {
    return new T();
}

struct Standard {
    const wchar_t* element;
    DuiLib::CControlUI* (*create)();
};

const Standard kStandard[] = {
    {L"Control", Make<DuiLib::CControlUI>},
    {L"Combo", Make<DuiLib::CComboUI>},
    {L"List", Make<DuiLib::CListUI>},
    {L"ListContainerElement", Make<DuiLib::CListContainerElementUI>},
    {L"ListLabelElement", Make<DuiLib::CListLabelElementUI>},
    {L"ScrollBar", Make<DuiLib::CScrollBarUI>},
    {L"Menu", Make<DuiLib::CMenuUI>},
    {L"MenuElement", Make<DuiLib::CMenuElementUI>},
    {L"GifAnim", Make<DuiLib::CGifAnimUI>},
    {L"WebBrowser", Make<DuiLib::CWebBrowserUI>},
    {L"Container", Make<DuiLib::CContainerUI>},
    {L"VerticalLayout", Make<DuiLib::CVerticalLayoutUI>},
    {L"HorizontalLayout", Make<DuiLib::CHorizontalLayoutUI>},
    {L"TileLayout", Make<DuiLib::CTileLayoutUI>},
    {L"TabLayout", Make<DuiLib::CTabLayoutUI>},
    {L"Label", Make<DuiLib::CLabelUI>},
    {L"Text", Make<DuiLib::CTextUI>},
    {L"Button", Make<DuiLib::CButtonUI>},
    {L"Option", Make<DuiLib::COptionUI>},
    {L"CheckBox", Make<DuiLib::CCheckBoxUI>},
    {L"Progress", Make<DuiLib::CProgressUI>},
    {L"Slider", Make<DuiLib::CSliderUI>},
    {L"Edit", Make<DuiLib::CEditUI>},
    {L"RichEdit", Make<DuiLib::CRichEditUI>},
};

} // namespace

DuiLib::CControlUI* CreateStandardControl(std::wstring_view element) {
    for (const Standard& s : kStandard)
        if (SameName(element, s.element)) return s.create();
    return nullptr;
}

} // namespace skinkit
