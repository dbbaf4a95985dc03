#pragma once
// Building control trees from XML layouts, and the factory of registered control classes.
#include <map>
#include <string>
#include <vector>

#include "skinkit/control.h"

namespace DuiLib {

class CPaintManagerUI;

// Asked for elements that are neither standard nor registered; null passes.
class IDialogBuilderCallback {
public:
    virtual ~IDialogBuilderCallback() = default;
    virtual CControlUI* CreateControl(LPCTSTR pstrClass) = 0;
};

typedef CControlUI* (*CreateClass)();

// Registered control classes by class name ("C" + element + "UI"), compared without regard to case.
class CControlFactory {
public:
    static CControlFactory* GetInstance();
    // A second registration of a name keeps the first (false).
    bool RegisterControl(LPCTSTR className, CreateClass create);
    // A new control of a registered class, or null.
    CControlUI* CreateControl(LPCTSTR className) const;

private:
    CControlFactory() = default;
    std::map<std::wstring, CreateClass> m_classes;
};

class CDialogBuilder {
public:
    // Builds a layout: a skin file name, or XML text when its first non-blank character is '<'. A
    // <Window> root configures `pm` (attributes, fonts, default lists) and yields its first control;
    // any other root is itself the control. The tree is returned detached unless `parent` is given,
    // which then receives it (Add). Null when the file is missing, the XML is bad or the root unknown.
    CControlUI* Create(LPCTSTR xml, LPCTSTR type = nullptr, IDialogBuilderCallback* callback = nullptr,
                       CPaintManagerUI* pm = nullptr, CControlUI* parent = nullptr);
};

} // namespace DuiLib
