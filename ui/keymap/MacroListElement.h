#pragma once
// One row of the modern window's macro list: a stored macro's trigger key, name (also its tooltip) and
// mode, with the macro's id on its settings button so that the row menu names the macro.
#include <skinkit/list.h>

#include <cstdint>

#include "profile/MacroRecords.h"
#include "web/WebResults.h"

class CMacroListContainerElementUI : public DuiLib::CListContainerElementUI {
public:
    ~CMacroListContainerElementUI() override = default;
    // A row from "ListItemMacro.xml" on the paint manager; null when the layout cannot be built.
    static CMacroListContainerElementUI* Create(DuiLib::CPaintManagerUI* pm);
    // Finds the row's controls; Create calls it once the layout is built.
    virtual void BindControls();

    void SetMacroInfo(stMacroInfo info);
    const stMacroInfo& MacroInfo() const { return m_macroInfo; }
    // The row menu opens and closes over the row; the row shows no highlight of its own.
    void Highlight(bool) {}
    // The mode text again, in the current language.
    void RefreshTexts();

private:
    DuiLib::CPaintManagerUI* m_pManager = nullptr;
    DuiLib::CControlUI* m_pName = nullptr;
    DuiLib::CControlUI* m_pDescription = nullptr;
    DuiLib::CControlUI* m_pSetting = nullptr;
    DuiLib::CControlUI* m_pBackground = nullptr;
    DuiLib::CControlUI* m_pInUse = nullptr;
    stMacroInfo m_macroInfo;
};

// The trigger key's name of a stored macro's run key ("M1" to "M4" for 23 to 26); empty for others.
const wchar_t* MacroRunKeyName(int runKey);
// The macro id a control carries as decimal text; -1 when it carries none.
int64_t MacroIdOf(const DuiLib::CControlUI* control);
