#pragma once
// Control look-up of the modern window by name: several advanced configuration pages share control
// names, so a name is looked for in their containers first (motion, the stick page of the connected
// protocol, trigger, remap, vibration) and only then in the whole window; and the small operations
// on a control given by name, which do nothing when no control has it.
#include <skinkit/paint_manager.h>

class CPageControlLookup {
public:
    explicit CPageControlLookup(DuiLib::CPaintManagerUI& paintManager) : m_lookupPaintManager(paintManager) {}

    DuiLib::CControlUI* FindControl(DuiLib::CDuiString name);
    // The first control of the name under the container; the whole tree when there is no container.
    DuiLib::CControlUI* FindSubControl(DuiLib::CDuiString containerName, DuiLib::CDuiString name);
    // The first control of the name in the groups the skin has, then in the whole tree.
    DuiLib::CControlUI* FindPageControl(DuiLib::CDuiString name);

    void SetControlVisible(DuiLib::CDuiString name, bool visible);
    bool IsControlVisible(DuiLib::CDuiString name);
    void SetControlEnabled(DuiLib::CDuiString name, bool enabled);
    bool IsControlEnabled(DuiLib::CDuiString name);
    void SetControlFocus(DuiLib::CDuiString name);
    void SetControlText(DuiLib::CDuiString name, DuiLib::CDuiString text);
    void SetControlToolTip(DuiLib::CDuiString name, DuiLib::CDuiString text);
    void SetControlBkImage(DuiLib::CDuiString name, DuiLib::CDuiString image);
    // Custom: replaces the custom attribute (an empty value only removes it); otherwise the value goes
    // through the kit's attribute parser, as from the skin.
    void SetControlAttribute(DuiLib::CDuiString name, DuiLib::CDuiString attribute, DuiLib::CDuiString value,
                             bool custom);
    // Empty when the control or the attribute is missing.
    DuiLib::CDuiString GetControlCustomAttribute(DuiLib::CDuiString name, DuiLib::CDuiString attribute);
    // Empty when the control is missing.
    DuiLib::CDuiString GetControlText(DuiLib::CDuiString name);
    void RemoveControlCustomAttribute(DuiLib::CDuiString name, DuiLib::CDuiString attribute);
    // Unselects the check box when it is selected; the kit then sends "selectchanged".
    void UnselectCheckBox(DuiLib::CDuiString name);
    // Posts "killfocus" to the control.
    void SendKillFocus(DuiLib::CDuiString name);

    // SetControlAttribute on a control in hand; nothing for null.
    static void SetAttributeOf(DuiLib::CControlUI* control, DuiLib::CDuiString attribute, DuiLib::CDuiString value,
                               bool custom);

private:
    DuiLib::CPaintManagerUI& m_lookupPaintManager;
};

// The stick page container searched for a protocol code.
const wchar_t* StickContainerFor(int protocolCode);
