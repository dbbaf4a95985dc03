#include "skinkit/builder.h"
#include "win32/text.h"

namespace DuiLib {
namespace {

std::wstring Fold(LPCTSTR name) {
    std::wstring folded(name ? name : L"");
    for (wchar_t& c : folded) c = platform::win32::ToUpperInvariant(c);
    return folded;
}

} // namespace

CControlFactory* CControlFactory::GetInstance() {
    static CControlFactory factory;
    return &factory;
}

bool CControlFactory::RegisterControl(LPCTSTR className, CreateClass create) {
    if (!className || !*className || !create) return false;
    return m_classes.emplace(Fold(className), create).second;
}

CControlUI* CControlFactory::CreateControl(LPCTSTR className) const {
    auto found = m_classes.find(Fold(className));
    return found == m_classes.end() ? nullptr : found->second();
}

} // namespace DuiLib
