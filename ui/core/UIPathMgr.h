#pragma once
// Where the user is inside nested tab layouts: a stack of (layout, selected index, page name) from the
// root page to the current one. The stack only records; callers select pages in the kit themselves.
#include <skinkit/container.h>
#include <skinkit/paint_manager.h>

#include <list>

struct stUIPath {
    DuiLib::CContainerUI* layout = nullptr; // found through the owner's paint manager; not owned
    DuiLib::CDuiString itemName;            // the child at the index; empty when out of range
    int selectIndex = -1;
};

class CUIPathMgr {
public:
    explicit CUIPathMgr(DuiLib::CPaintManagerUI* owner);
    ~CUIPathMgr();

    bool is_inited() const;
    // Makes the layout the root; a stack that already has a root keeps it and answers true.
    bool set_root_path(LPCTSTR layoutName, int selectIndex);
    // Pushes the page unless it is on the path already; nothing before a root is set.
    void go_path(LPCTSTR layoutName, int selectIndex);
    // A copy of the top entry, or the empty entry.
    stUIPath cur_path() const;
    // Removes the top entry (the root too); false on an empty stack.
    bool back_path();
    // Leaves the root alone on the stack.
    void reset_path();

private:
    DuiLib::CContainerUI* FindLayout(LPCTSTR layoutName) const;

    std::list<stUIPath> m_pathStack;
    DuiLib::CPaintManagerUI* m_pOwner;
};
