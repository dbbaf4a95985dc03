#pragma once
// Routing of notifications to member handlers through static message maps, one per class, chained to
// the base class's map; a pump also offers notifications to the pages ("virtual windows") registered
// under the routing name they carry before its own map.
//
// A class declares its map with SKIN_DECLARE_NOTIFY_MAP(Class) inside its body and defines it in one
// source file:
//     SKIN_BEGIN_NOTIFY_MAP(CMyPage, DuiLib::CNotifyPump)
//         SKIN_ON_NOTIFY(L"click", OnClick)
//         SKIN_ON_NOTIFY_CONTROL(L"selectchanged", L"option_a", OnOptionA)
//     SKIN_END_NOTIFY_MAP()
// The tables are constant data, built before any code runs and never changed.
#include <utility>
#include <vector>

#include "skinkit/notify.h"

namespace DuiLib {

class CNotifyPump;
typedef void (CNotifyPump::*NotifyHandler)(TNotifyUI& msg);

// Handler signature of an entry. Every handler takes the notification; 0 ends a table.
enum : UINT {
    kNotifySigEnd = 0,
    kNotifySigNotify = 2,
};

struct TNotifyMapEntry {
    LPCTSTR sType;        // compared with the notification's type exactly
    LPCTSTR sControlName; // empty: any sender
    UINT nSig;
    NotifyHandler pfn;
};

struct TNotifyMap {
    const TNotifyMap* pBaseMap; // null at the root
    const TNotifyMapEntry* pEntries;
};

class CNotifyPump {
public:
    virtual const TNotifyMap* GetMessageMap() const;
    virtual ~CNotifyPump() = default;

    // Registers `page` under `name`; false when a page of that name (in any case) is there already.
    bool AddVirtualWnd(LPCTSTR name, CNotifyPump* page);
    bool RemoveVirtualWnd(LPCTSTR name);
    // The page registered under `name` (any case), or null.
    CNotifyPump* GetVirtualWnd(LPCTSTR name) const;

    // The page named by the notification's routing name is offered it first; when no page takes it,
    // this pump's own map chain is.
    void Dispatch(TNotifyUI& msg);
    // Offers the notification to this object's map chain: true when an entry took it (a handler that
    // does nothing still takes it).
    bool LoopDispatch(TNotifyUI& msg);

protected:
    static const TNotifyMap s_notifyMap;

private:
    static const TNotifyMapEntry s_notifyEntries[];
    std::vector<std::pair<CDuiString, CNotifyPump*>> m_pages;
};

} // namespace DuiLib

// Inside the class body. Leaves the class body in public access.
#define SKIN_DECLARE_NOTIFY_MAP(theClass)                                                                    \
protected:                                                                                                   \
    using SkinNotifyMapClass = theClass;                                                                     \
    static const ::DuiLib::TNotifyMap s_notifyMap;                                                           \
                                                                                                             \
private:                                                                                                     \
    static const ::DuiLib::TNotifyMapEntry s_notifyEntries[];                                                \
                                                                                                             \
public:                                                                                                      \
    const ::DuiLib::TNotifyMap* GetMessageMap() const override

#define SKIN_BEGIN_NOTIFY_MAP(theClass, baseClass)                                                           \
    const ::DuiLib::TNotifyMap* theClass::GetMessageMap() const {                                            \
        return &theClass::s_notifyMap;                                                                       \
    }                                                                                                        \
    const ::DuiLib::TNotifyMap theClass::s_notifyMap = {&baseClass::s_notifyMap, &theClass::s_notifyEntries[0]}; \
    const ::DuiLib::TNotifyMapEntry theClass::s_notifyEntries[] = {

// A handler for every sender of `type`; the last such entry of a table wins.
#define SKIN_ON_NOTIFY(type, handler)                                                                        \
    {type, L"", ::DuiLib::kNotifySigNotify, static_cast<::DuiLib::NotifyHandler>(&SkinNotifyMapClass::handler)},

// A handler for `type` from the control named `control` only; it wins over the type-only entries.
#define SKIN_ON_NOTIFY_CONTROL(type, control, handler)                                                       \
    {type, control, ::DuiLib::kNotifySigNotify, static_cast<::DuiLib::NotifyHandler>(&SkinNotifyMapClass::handler)},

#define SKIN_END_NOTIFY_MAP()                                                                                \
    { L"", L"", ::DuiLib::kNotifySigEnd, nullptr }                                                           \
    }                                                                                                        \
    ;
