// The editor's lookup by name (the copy of the connected protocol first), the small by-name
// operations, the layout by model and protocol, and the firmware line above the list.
#include <skinkit/option.h>
#include <skinkit/resources.h>

#include "DeviceTypes.h"
#include "IDevice.h"
#include "Log.h"
#include "config/ConfigUIMgr.h"
#include "core/ControlLookup.h"
#include "core/Global.h"
#include "core/VersionText.h"

namespace {

// The sections searched for a name, in order, by protocol code.
struct stSections {
    const wchar_t* names[5];
};

stSections SectionsFor(int protocolCode) {
    if (protocolCode == 0x36)
        return {{L"vlMotion_v36", L"vlJoystick_v36", L"vlTrigger", L"vlKeymap", L"vlOther"}};
    if (protocolCode == 0x37)
        return {{L"vlMotion_v36", L"vlJoystick_v37", L"vlTrigger", L"vlKeymap", L"vlOther"}};
    return {{L"vlMotion", L"vlJoystick", L"vlTrigger", L"vlKeymap", L"vlOther"}};
}

enum class Rows { Shown, Hidden, Keep };

// One row of the model table: what the editor shows for a controller model.
struct stModelLayout {
    std::initializer_list<int> models;
    bool shakeLevel, shakeAdjust, centreMargin, rectangular, dfl, calibration;
    int curveHeight; // 0: by protocol
    bool hideSlotMargins, hideTriggerOption;
};

const stModelLayout kModelLayouts[] = {
    {{VEXO_TOLK}, true, false, false, false, false, false, 0, false, false},
    {{VEXO_FENK}, false, true, false, false, false, true, 0, false, false},
    {{VEXO_AMBRIEL2_SE, VEXO_VANDREL}, false, true, false, true, true, true, 0, false, false},
    {{VEXO_AMBRIEL2_PRO}, false, false, true, true, true, true, 1000, false, false},
    {{VEXO_FENK_HALL}, false, false, true, false, false, true, 850, true, false},
    {{VEXO_TORVY2, VEXO_TORVY2_DONGLE}, false, false, true, true, false, false, 850, false, true},
};

const wchar_t* const kSlotMargins[] = {
    L"vl_rocker_margin_left_Default",  L"vl_rocker_margin_left_Curve_1",  L"vl_rocker_margin_left_Curve_2",
    L"vl_rocker_margin_right_Default", L"vl_rocker_margin_right_Curve_1", L"vl_rocker_margin_right_Curve_2",
};

std::wstring FirmwareLine() {
    std::wstring line = DuiLib::CResourceManager::GetInstance()->GetText(L"firmware_version_text").GetData();
    line += L": ";
    line += FirmwareVersionText(CGlobal::GetInstance()->GetDeviceVer());
    return line;
}

} // namespace

DuiLib::CControlUI* CConfigUIMgr::FindControlInLayout(const wchar_t* section, const wchar_t* name) const {
    if (!m_pPaintManager) return nullptr;
    DuiLib::CControlUI* layout = m_pPaintManager->FindControl(section);
    if (!layout) return nullptr;
    return m_pPaintManager->FindSubControlByName(layout, name);
}

DuiLib::CControlUI* CConfigUIMgr::FindConfigControl(const wchar_t* name) const {
    if (!m_pPaintManager || !name) return nullptr;
    for (const wchar_t* section : SectionsFor(CGlobal::GetInstance()->GetProtocolCode()).names)
        if (DuiLib::CControlUI* control = FindControlInLayout(section, name)) return control;
    // A name no section and no other part of the window holds is noted for the skin checks.
    return FindSkinControl(*m_pPaintManager, name);
}

void CConfigUIMgr::SetControlVisible(const wchar_t* name, bool visible) {
    if (DuiLib::CControlUI* control = FindConfigControl(name)) control->SetVisible(visible);
}

void CConfigUIMgr::SetControlEnabled(const wchar_t* name, bool enabled) {
    if (DuiLib::CControlUI* control = FindConfigControl(name)) control->SetEnabled(enabled);
}

void CConfigUIMgr::SetControlHeight(const wchar_t* name, int height) {
    DuiLib::CControlUI* control = FindConfigControl(name);
    if (!control) return;
    control->SetFixedHeight(height);
    control->SetMinHeight(height);
    control->SetMaxHeight(height * 2);
}

void CConfigUIMgr::SetControlText(const wchar_t* name, const wchar_t* text) {
    if (DuiLib::CControlUI* control = FindConfigControl(name)) control->SetText(text);
}

std::wstring CConfigUIMgr::GetControlText(const wchar_t* name) const {
    DuiLib::CControlUI* control = FindConfigControl(name);
    return control ? control->GetText().GetData() : L"";
}

void CConfigUIMgr::SetControlUserData(const wchar_t* name, const wchar_t* text) {
    if (DuiLib::CControlUI* control = FindConfigControl(name)) control->SetUserData(text);
}

std::wstring CConfigUIMgr::GetControlUserData(const wchar_t* name) const {
    DuiLib::CControlUI* control = FindConfigControl(name);
    return control ? control->GetUserData().GetData() : L"";
}

void CConfigUIMgr::SwitchDeviceUI() {
    CScopeLog trace("CConfigUIMgr::SwitchDeviceUI");
    for (const wchar_t* name : {L"opt_joystick", L"opt_motion"})
        if (auto* option = dynamic_cast<DuiLib::COptionUI*>(FindConfigControl(name)))
            option->Selected(true, true);
    for (const wchar_t* name : kSlotMargins)
        SetControlVisible(name, true);
    SetControlVisible(L"opt_trigger", true);

    const stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
    if (record.nDeviceType == DT_VORBO_SERIES) {
        const int code = record.nProtocolCode;
        auto curveAreas = [this](int height) {
            SetControlHeight(L"vlRockerCurveAreaLeft", height);
            SetControlHeight(L"vlRockerCurveAreaRight", height);
        };
        auto grips = [this](bool shown) {
            SetControlVisible(L"vlMotorShakeAdjust_LeftGrip", shown);
            SetControlVisible(L"vlMotorShakeAdjust_RightGrip", shown);
        };
        for (const stModelLayout& layout : kModelLayouts) {
            if (std::find(layout.models.begin(), layout.models.end(), record.nDeviceSubType) ==
                layout.models.end())
                continue;
            for (const wchar_t* name : {L"vlRockerDeadzoneLeft", L"hlTabLayoutBarRockerCurveLeft",
                                        L"vlRockerDeadzoneRight", L"hlTabLayoutBarRockerCurveRight"})
                SetControlVisible(name, true);
            SetControlVisible(L"vlMotorShakeLevel", layout.shakeLevel);
            SetControlVisible(L"vlMotorShakeAdjust", layout.shakeAdjust);
            for (const wchar_t* name : {L"vl_rocker_center_left", L"vl_rocker_margin_left",
                                        L"vl_rocker_center_right", L"vl_rocker_margin_right"})
                SetControlVisible(name, layout.centreMargin);
            for (const wchar_t* side : {L"left", L"right"}) {
                const std::wstring prefix = std::wstring(L"hl_") + side;
                SetControlVisible((prefix + L"_rectangular_boundary_algorithm").c_str(), layout.rectangular);
                SetControlVisible((prefix + L"_dfl_dynamic_filter").c_str(), layout.dfl);
                SetControlVisible((prefix + L"_dynamic_calibration").c_str(), layout.calibration);
            }
            if (layout.curveHeight) {
                curveAreas(layout.curveHeight);
                SetControlVisible(L"hlCaptureKey", true);
            } else if (code == 0x34 || code == 0x35) {
                curveAreas(430);
                SetControlVisible(L"hlCaptureKey", false);
            } else if (code == 0x36 || code == 0x37) {
                curveAreas(1000);
                SetControlVisible(L"hlCaptureKey", true);
            }
            if (layout.hideSlotMargins)
                for (const wchar_t* name : kSlotMargins)
                    SetControlVisible(name, false);
            if (layout.hideTriggerOption) SetControlVisible(L"opt_trigger", false);
            break;
        }
        if (record.nBaseProfileSize == 240) {
            curveAreas(430);
            grips(false);
        } else if (record.nBaseProfileSize == 280 || record.nBaseProfileSize == 484) {
            curveAreas(1000);
            SetControlVisible(L"vlMotorShakeAdjust", false);
            SetControlVisible(L"vlMotorShakeLevel", false);
            grips(true);
        }
        if (code == 0x34 || code == 0x35) {
            curveAreas(430);
            grips(false);
        } else if (code == 0x36 || code == 0x37) {
            if (code == 0x37) {
                SetControlHeight(L"tablayout_sub_config", 2000);
                SetControlHeight(L"tablayout_joystick", 2000);
            }
            curveAreas(code == 0x37 ? 1520 : 1000);
            SetControlVisible(L"vlMotorShakeAdjust", false);
            SetControlVisible(L"vlMotorShakeLevel", false);
            grips(true);
        }
        // The 280-byte form keeps no stabilisation, centre point or directional triggers in its curve
        // slots: rows whose edits could not reach the controller are not offered there.
        for (const wchar_t* side : {L"left", L"right"})
            for (const wchar_t* slot : {L"Default", L"Curve_1", L"Curve_2"})
                for (const wchar_t* row : {L"vl_stabilization_factor_", L"hl_center_point_", L"vl_directional_trigger_"})
                    SetControlVisible((std::wstring(row) + side + L"_" + slot).c_str(), code != 0x36);
    }
    SetControlText(L"labelCurrentDeviceFirmwareInfo", FirmwareLine().c_str());
    RequestDeviceBaseProfile();
}

void CConfigUIMgr::RefreshDeviceVersion() {
    CScopeLog trace("CConfigUIMgr::RefreshDeviceVersion");
    ClickRefresh(true);
    SetControlText(L"labelCurrentDeviceFirmwareInfo", FirmwareLine().c_str());
}
