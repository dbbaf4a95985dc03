#include "standard_controls.h"

#include "attribute_values.h"
#include "skinkit/button.h"
#include "skinkit/container.h"
#include "skinkit/label.h"
#include "skinkit/layouts.h"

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
    {L"Container", Make<DuiLib::CContainerUI>},
    {L"VerticalLayout", Make<DuiLib::CVerticalLayoutUI>},
    {L"HorizontalLayout", Make<DuiLib::CHorizontalLayoutUI>},
    {L"TileLayout", Make<DuiLib::CTileLayoutUI>},
    {L"TabLayout", Make<DuiLib::CTabLayoutUI>},
    {L"Label", Make<DuiLib::CLabelUI>},
    {L"Text", Make<DuiLib::CTextUI>},
    {L"Button", Make<DuiLib::CButtonUI>},
};

} // namespace

DuiLib::CControlUI* CreateStandardControl(std::wstring_view element) {
    for (const Standard& s : kStandard)
        if (SameName(element, s.element)) return s.create();
    return nullptr;
}

} // namespace skinkit
