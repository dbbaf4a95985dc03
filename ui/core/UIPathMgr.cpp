#include "core/UIPathMgr.h"

#include "Log.h"

namespace {
const char* TrueFalse(bool value) {
    return value ? "true" : "false";
}
} // namespace

CUIPathMgr::CUIPathMgr(DuiLib::CPaintManagerUI* owner) : m_pOwner(owner) {
    CScopeLog trace("CUIPathMgr::CUIPathMgr");
}

CUIPathMgr::~CUIPathMgr() {
    CScopeLog trace("CUIPathMgr::~CUIPathMgr");
    m_pathStack.clear();
}

bool CUIPathMgr::is_inited() const {
    CScopeLog trace("CUIPathMgr::is_inited");
    const bool inited = !m_pathStack.empty();
    LogPrintfA("return %s", inited ? "TRUE" : "FALSE");
    return inited;
}

DuiLib::CContainerUI* CUIPathMgr::FindLayout(LPCTSTR layoutName) const {
    DuiLib::CControlUI* control = m_pOwner ? m_pOwner->FindControl(layoutName) : nullptr;
    auto* layout = dynamic_cast<DuiLib::CContainerUI*>(control);
    LogPrintfW(L"pLayout(0x%08X)", static_cast<void*>(layout));
    return layout;
}

namespace {
// The name of the layout's child at the index, empty when no child has it.
DuiLib::CDuiString ItemName(DuiLib::CContainerUI* layout, int selectIndex) {
    DuiLib::CDuiString name;
    for (int i = 0; i < layout->GetCount(); ++i) {
        DuiLib::CControlUI* item = layout->GetItemAt(i);
        LogPrintfW(L"pLayout->GetItemAt(%d)->GetName(%s)", i, item->GetName().GetData());
        if (i == selectIndex) {
            name = item->GetName();
            break;
        }
    }
    LogPrintfW(L"szName(%s), selec_id(%d)", name.GetData(), selectIndex);
    return name;
}
} // namespace

bool CUIPathMgr::set_root_path(LPCTSTR layoutName, int selectIndex) {
    CScopeLog trace("CUIPathMgr::set_root_path");
    if (!layoutName) {
        LogPrintfA("return false, NULL == path_layout");
        return false;
    }
    LogPrintfW(L"path_layout(%s), selec_id(%d)", layoutName, selectIndex);
    if (!m_pathStack.empty()) {
        LogPrintfA("return true, is_inited() is true");
        return true;
    }
    DuiLib::CContainerUI* layout = FindLayout(layoutName);
    if (!layout) return false;
    const DuiLib::CDuiString name = ItemName(layout, selectIndex);
    m_pathStack.clear();
    m_pathStack.push_back({layout, name, selectIndex});
    return true;
}

void CUIPathMgr::go_path(LPCTSTR layoutName, int selectIndex) {
    CScopeLog trace("CUIPathMgr::go_path");
    if (!layoutName) {
        LogPrintfA("return, NULL == path_layout");
        return;
    }
    LogPrintfW(L"path_layout(%s), selec_id(%d)", layoutName, selectIndex);
    if (m_pathStack.empty()) {
        LogPrintfA("return, is_inited() is false");
        return;
    }
    DuiLib::CContainerUI* layout = FindLayout(layoutName);
    if (!layout) return;
    for (const stUIPath& entry : m_pathStack)
        if (entry.layout == layout && entry.selectIndex == selectIndex) return;
    m_pathStack.push_back({layout, ItemName(layout, selectIndex), selectIndex});
}

stUIPath CUIPathMgr::cur_path() const {
    CScopeLog trace("CUIPathMgr::cur_path");
    LogPrintfA("m_pathStack.empty() is %s", TrueFalse(m_pathStack.empty()));
    return m_pathStack.empty() ? stUIPath{} : m_pathStack.back();
}

bool CUIPathMgr::back_path() {
    CScopeLog trace("CUIPathMgr::back_path");
    if (m_pathStack.empty()) {
        LogPrintfA("return false, m_pathStack.empty() is true");
        return false;
    }
    m_pathStack.pop_back();
    return true;
}

void CUIPathMgr::reset_path() {
    CScopeLog trace("CUIPathMgr::reset_path");
    LogPrintfA("m_pathStack.empty() is %s", TrueFalse(m_pathStack.empty()));
    if (m_pathStack.size() > 1) m_pathStack.erase(std::next(m_pathStack.begin()), m_pathStack.end());
}
