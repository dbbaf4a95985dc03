// controls_gallery <out-dir>: renders every curve, dead-zone and key picture in a few states, at
// 100 % and at 200 %, to <out-dir>/controls_<scale>.png for people to look at.
#include <cstdio>
#include <string>

#include "control_window.h"
#include "controls/GyroscopeCurveUI.h"
#include "controls/JoyKeyUI.h"
#include "controls/JoystickCompensationDeadzoneUI.h"
#include "controls/JoystickCurvePresetUI.h"
#include "controls/JoystickCurveStrongerUI.h"

namespace {

const wchar_t kBody[] = LR"(
<HorizontalLayout height="230">
  <JoystickCurveCustom name="custom" width="290" height="220" padding="5,5,0,0" bkcolor="#FF202020"
      thumbAcoordpos="30,20" thumbBcoordpos="70,80"/>
  <JoystickCurveStronger name="stronger" width="290" height="220" padding="5,5,0,0" bkcolor="#FF202020"
      thumbAcoordpos="30,30" thumbBcoordpos="70,70"/>
  <JoystickCurveSpecific name="specific" width="290" height="220" padding="5,5,0,0" bkcolor="#FF202020"
      fixedpointAcoordpos="25,10" fixedpointBcoordpos="60,40"/>
</HorizontalLayout>
<HorizontalLayout height="230">
  <GyroscopeCurve name="gyro" width="280" height="210" padding="5,5,0,0" bkcolor="#FF202020" moveresp="40"
      deadzonecomp="30"/>
  <JoystickCompensationDeadzone name="comp" width="220" height="220" padding="5,5,0,0" bkcolor="#FF202020"/>
  <JoystickDeadzone name="plain" width="220" height="220" padding="5,5,0,0" bkcolor="#FF202020" value="30"/>
</HorizontalLayout>
<HorizontalLayout height="110">
  <JoyKey name="home" key_type="key_Home" width="40" height="46" padding="5,5,0,0"/>
  <JoyKey name="a" key_type="key_ABXY" width="40" height="40" padding="5,5,0,0"/>
  <JoyKey name="b" key_type="key_ABXY" width="40" height="40" padding="5,5,0,0"/>
  <JoyKey name="up" key_type="Key_DPAD_UP" width="30" height="40" padding="5,5,0,0"/>
  <JoyKey name="down" key_type="Key_DPAD_DOWN" width="30" height="40" padding="5,5,0,0"/>
  <JoyKey name="left" key_type="Key_DPAD_LEFT" width="40" height="30" padding="5,5,0,0"/>
  <JoyKey name="right" key_type="Key_DPAD_RIGHT" width="40" height="30" padding="5,5,0,0"/>
  <JoyKey name="stick" key_type="key_Thumb" width="100" height="100" padding="5,5,0,0"/>
  <JoyKey name="fn" key_type="key_Fn" width="60" height="24" padding="5,5,0,0"/>
  <JoyKey name="tri" key_type="key_FnTriangle" width="30" height="30" padding="5,5,0,0"/>
  <JoyKey name="dummy" key_type="key_Dummy_Circle" width="40" height="40" padding="5,5,0,0"/>
</HorizontalLayout>
<HorizontalLayout height="80">
  <JoyKey name="l1" key_type="key_L1" width="70" height="26" padding="5,5,0,0"/>
  <JoyKey name="r1" key_type="key_R1" width="70" height="26" padding="5,5,0,0"/>
  <JoyKey name="l2" key_type="key_L2" width="40" height="60" padding="5,5,0,0"/>
  <JoyKey name="r2" key_type="key_R2" width="40" height="60" padding="5,5,0,0"/>
  <JoyKey name="m1" key_type="key_M1" width="60" height="30" padding="5,5,0,0"/>
  <JoyKey name="m3" key_type="key_M3" width="60" height="40" padding="5,5,0,0"/>
  <JoyKey name="m4" key_type="key_M4" width="60" height="40" padding="5,5,0,0"/>
  <JoyKey name="turbo" key_type="key_Turbo" width="60" height="30" padding="5,5,0,0"/>
  <JoyKey name="keymap" key_type="key_Keymap" width="60" height="30" padding="5,5,0,0"/>
  <JoyKey name="config" key_type="key_Config" width="60" height="30" padding="5,5,0,0"/>
</HorizontalLayout>)";

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: controls_gallery <out-dir>\n");
        return 2;
    }
    int status = 0;
    for (int scale : {100, 200}) {
        controltest::ControlWindow w{kBody, scale == 100 ? L"920,660" : L"1840,1320"};
        if (scale != 100) w.SetScale(scale);
        auto* stronger = w.Find<CJoystickCurveStrongerUI>(L"stronger");
        stronger->CalcValueOld();
        stronger->SetBottomLimitLine(15);
        stronger->SetTopLimitLine(10);
        w.Find<CJoystickCurveSpecificUI>(L"specific")->SetFloatPointValueY(65);
        auto* comp = w.Find<CJoystickCompensationDeadzoneUI>(L"comp");
        comp->SetValue(-25);
        comp->SetValue2(15);
        w.Find<CJoyKeyUI>(L"a")->SetKeyPushed(true);
        w.Find<CJoyKeyUI>(L"b")->SetKeyPushed(true);
        w.Find<CJoyKeyUI>(L"b")->SetKeyPushed(false);
        w.Find<CJoyKeyUI>(L"up")->SetKeyPushed(true);
        w.Find<CJoyKeyUI>(L"stick")->SetThumbPosition(16000, 9000);
        w.Find<CJoyKeyUI>(L"m3")->SetKeyPushed(true);
        w.Pump();
        const std::string png = std::string(argv[1]) + "/controls_" + std::to_string(scale) + ".png";
        if (w.WritePng(png))
            std::printf("%s\n", png.c_str());
        else
            status = 1;
    }
    return status;
}
