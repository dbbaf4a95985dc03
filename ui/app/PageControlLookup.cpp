#include "app/PageControlLookup.h"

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
    for (const wchar_t* container : containers)
        if (DuiLib::CControlUI* control = FindSubControl(container, name)) return control;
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
    DuiLib::CControlUI* control = FindPageControl(name);
    if (!control) return;
    if (!custom) {
        control->SetAttribute(attribute.GetData(), value.GetData());
        return;
    }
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
