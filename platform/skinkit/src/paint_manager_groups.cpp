// Option groups of the window: membership in joining order, for the options' mutual exclusion and for
// the pages that walk a group.
#include <algorithm>

#include "skinkit/paint_manager.h"
#include "win32/errors.h"

namespace DuiLib {

const std::vector<CControlUI*>* CPaintManagerUI::GetOptionGroup(LPCTSTR group) const {
    if (!group || !*group) return nullptr;
    auto found = m_optionGroups.find(group);
    return found == m_optionGroups.end() || found->second.empty() ? nullptr : &found->second;
}

bool CPaintManagerUI::AddOptionGroup(LPCTSTR group, CControlUI* control) {
    if (!group || !*group || !control) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::vector<CControlUI*>& members = m_optionGroups[group];
    if (std::find(members.begin(), members.end(), control) != members.end()) return false;
    members.push_back(control);
    return true;
}

void CPaintManagerUI::RemoveOptionGroup(LPCTSTR group, CControlUI* control) {
    if (!group) return;
    auto found = m_optionGroups.find(group);
    if (found == m_optionGroups.end()) return;
    std::erase(found->second, control);
    if (found->second.empty()) m_optionGroups.erase(found);
}

} // namespace DuiLib
