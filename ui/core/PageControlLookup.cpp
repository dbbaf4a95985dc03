#include "core/PageControlLookup.h"

#include <skinkit/option.h>

#include "core/Global.h"

const wchar_t* StickContainerFor(int protocolCode) {
    return protocolCode == 0x37 ? L"vlJoystick_v37" : L"vlJoystick_v36";
}

DuiLib::CControlUI* CPageControlLookup::FindControl(DuiLib::CDuiString name) {
    return m_lookupPaintManager.FindControl(name.GetData());
}

DuiLib::CControlUI* CPageControlLookup::FindSubControl(DuiLib::CDuiString containerName,
                                                       DuiLib::CDuiString name) {
    return m_lookupPaintManager.FindSubControlByName(FindControl(containerName), name.GetData());
}

DuiLib::CControlUI* CPageControlLookup::FindPageControl(DuiLib::CDuiString name) {
    const wchar_t* containers[] = {L"vlMotion", StickContainerFor(CGlobal::GetInstance()->GetProtocolCode()),
                                   L"vlTrigger", L"vlKeymap", L"vlShake"};
    for (const wchar_t* container : containers) {
        // A group the skin lacks is no step: searching the whole tree there would find the copy in
        // the stick group of the other protocol first.
        DuiLib::CControlUI* group = FindControl(container);
        if (!group) continue;
        if (DuiLib::CControlUI* control = m_lookupPaintManager.FindSubControlByName(group, name.GetData()))
            return control;
    }
    return FindControl(name);
}

void CPageControlLookup::SetControlVisible(DuiLib::CDuiString name, bool visible) {
    if (DuiLib::CControlUI* control = FindPageControl(name)) control->SetVisible(visible);
}

bool CPageControlLookup::IsControlVisible(DuiLib::CDuiString name) {
    DuiLib::CControlUI* control = FindPageControl(name);
    return control && control->IsVisible();
}

void CPageControlLookup::SetControlEnabled(DuiLib::CDuiString name, bool enabled) {
    if (DuiLib::CControlUI* control = FindPageControl(name)) control->SetEnabled(enabled);
}

bool CPageControlLookup::IsControlEnabled(DuiLib::CDuiString name) {
    DuiLib::CControlUI* control = FindPageControl(name);
    return control && control->IsEnabled();
}

void CPageControlLookup::SetControlFocus(DuiLib::CDuiString name) {
    if (DuiLib::CControlUI* control = FindPageControl(name)) control->SetFocus();
}

void CPageControlLookup::SetControlText(DuiLib::CDuiString name, DuiLib::CDuiString text) {
    if (DuiLib::CControlUI* control = FindPageControl(name)) control->SetText(text.GetData());
}

void CPageControlLookup::SetControlToolTip(DuiLib::CDuiString name, DuiLib::CDuiString text) {
    if (DuiLib::CControlUI* control = FindPageControl(name)) control->SetToolTip(text.GetData());
}

void CPageControlLookup::SetControlBkImage(DuiLib::CDuiString name, DuiLib::CDuiString image) {
    if (DuiLib::CControlUI* control = FindPageControl(name)) control->SetBkImage(image.GetData());
}

void CPageControlLookup::SetControlAttribute(DuiLib::CDuiString name, DuiLib::CDuiString attribute,
                                             DuiLib::CDuiString value, bool custom) {
    SetAttributeOf(FindPageControl(name), attribute, value, custom);
}

void CPageControlLookup::SetAttributeOf(DuiLib::CControlUI* control, DuiLib::CDuiString attribute,
                                        DuiLib::CDuiString value, bool custom) {
    if (!control) return;
    if (!custom) {
        control->SetAttribute(attribute.GetData(), value.GetData());
        return;
    }
    // The kit adds a custom attribute only when none of the name is there, and none with an empty value.
    control->RemoveCustomAttribute(attribute.GetData());
    if (!value.IsEmpty()) control->AddCustomAttribute(attribute.GetData(), value.GetData());
}

DuiLib::CDuiString CPageControlLookup::GetControlCustomAttribute(DuiLib::CDuiString name,
                                                                 DuiLib::CDuiString attribute) {
    DuiLib::CControlUI* control = FindPageControl(name);
    const wchar_t* value = control ? control->GetCustomAttribute(attribute.GetData()) : nullptr;
    return value ? DuiLib::CDuiString(value) : DuiLib::CDuiString();
}

void CPageControlLookup::SendKillFocus(DuiLib::CDuiString name) {
    if (DuiLib::CControlUI* control = FindPageControl(name))
        m_lookupPaintManager.SendNotify(control, L"killfocus", 0, 0, true);
}

DuiLib::CDuiString CPageControlLookup::GetControlText(DuiLib::CDuiString name) {
    DuiLib::CControlUI* control = FindPageControl(name);
    return control ? control->GetText() : DuiLib::CDuiString();
}

void CPageControlLookup::RemoveControlCustomAttribute(DuiLib::CDuiString name, DuiLib::CDuiString attribute) {
    if (DuiLib::CControlUI* control = FindPageControl(name)) control->RemoveCustomAttribute(attribute.GetData());
}

void CPageControlLookup::UnselectCheckBox(DuiLib::CDuiString name) {
    auto* box = dynamic_cast<DuiLib::CCheckBoxUI*>(FindPageControl(name));
    if (box && box->IsSelected()) box->Selected(false);
}
