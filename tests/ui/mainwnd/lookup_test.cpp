// The modern window's control look-up: the advanced configuration pages' containers first, in their
// order and with the stick page of the connected protocol, then the whole window; and the operations
// on a control given by name.
#include <gtest/gtest.h>

#include <string>

#include "core/PageControlLookup.h"
#include "canvas.h"
#include "core/Global.h"
#include "win32/text.h"

namespace {

// "where" tells which copy of a shared name was found.
const wchar_t kLayout[] = LR"(
<VerticalLayout name="root">
  <Button name="keymap_and_outside" userdata="outside"/>
  <Button name="in_all" userdata="outside"/>
  <VerticalLayout name="vlShake">
    <Button name="in_all" userdata="shake"/><Button name="motion_shake" userdata="shake"/>
    <Button name="trigger_shake" userdata="shake"/>
  </VerticalLayout>
  <VerticalLayout name="vlKeymap"><Button name="keymap_and_outside" userdata="keymap"/></VerticalLayout>
  <VerticalLayout name="vlTrigger">
    <Button name="in_all" userdata="trigger"/><Button name="trigger_shake" userdata="trigger"/>
  </VerticalLayout>
  <VerticalLayout name="vlJoystick_v37"><Button name="stick" userdata="v37"/><Button name="in_all" userdata="v37"/>
    <Button name="v37_only" userdata="v37"/></VerticalLayout>
  <VerticalLayout name="vlJoystick_v36"><Button name="stick" userdata="v36"/><Button name="in_all" userdata="v36"/></VerticalLayout>
  <VerticalLayout name="vlMotion">
    <Button name="in_all" userdata="motion"/><Button name="motion_shake" userdata="motion"/>
  </VerticalLayout>
  <Button name="outside_only" userdata="outside"/>
</VerticalLayout>)";

class PageLookup : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(scene.Load(kLayout), nullptr); }
    void TearDown() override { CGlobal::GetInstance()->GetGlobalParam()->nProtocolCode = 0; }
    static void Protocol(int code) { CGlobal::GetInstance()->GetGlobalParam()->nProtocolCode = code; }
    std::wstring Where(const wchar_t* name) {
        DuiLib::CControlUI* control = lookup.FindPageControl(name);
        return control ? control->GetUserData().str() : L"none";
    }

    skintest::Scene scene{400, 600};
    CPageControlLookup lookup{scene.pm};
};

TEST_F(PageLookup, ANameResolvesByThePageOrderAndTheConnectedProtocol) {
    const struct {
        int protocol;
        const wchar_t* name;
        const wchar_t* where;
    } cases[] = {
        {0x37, L"stick", L"v37"},
        {0x36, L"stick", L"v36"},
        {0x35, L"stick", L"v36"},
        {0, L"stick", L"v36"},
        {0x37, L"in_all", L"motion"},
        {0x36, L"motion_shake", L"motion"},
        {0x36, L"trigger_shake", L"trigger"},
        {0x36, L"keymap_and_outside", L"keymap"},
        {0x36, L"outside_only", L"outside"},
        // The other stick page is not searched; the whole window still holds the name.
        {0x36, L"v37_only", L"v37"},
        {0x36, L"no_such_control", L"none"},
    };
    for (const auto& c : cases) {
        Protocol(c.protocol);
        EXPECT_EQ(Where(c.name), c.where)
            << platform::win32::WideToUtf8(c.name) << " 0x" << std::hex << c.protocol;
    }
}

TEST_F(PageLookup, AMissingContainerMakesItsStepASearchOfTheWholeTree) {
    DuiLib::CControlUI* found = lookup.FindSubControl(L"vlNoSuchPage", L"in_all");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetUserData().str(), L"outside");
    EXPECT_EQ(lookup.FindSubControl(L"vlTrigger", L"motion_shake"), nullptr);
}

TEST_F(PageLookup, OperationsActOnThePageControlAndMissingNamesAnswerFalseOrEmpty) {
    Protocol(0x37);
    lookup.SetControlText(L"in_all", L"hello");
    lookup.SetControlToolTip(L"in_all", L"tip");
    lookup.SetControlBkImage(L"in_all", L"file='UI\\Edit.png'");
    lookup.SetControlEnabled(L"stick", false);
    DuiLib::CControlUI* motion = lookup.FindSubControl(L"vlMotion", L"in_all");
    EXPECT_EQ(motion->GetText().str(), L"hello");
    EXPECT_EQ(motion->GetToolTip().str(), L"tip");
    EXPECT_EQ(lookup.FindControl(L"in_all")->GetText().str(), L""); // the copy outside is untouched
    EXPECT_FALSE(lookup.IsControlEnabled(L"stick"));
    EXPECT_FALSE(lookup.FindSubControl(L"vlJoystick_v37", L"stick")->IsEnabled());
    EXPECT_TRUE(lookup.FindSubControl(L"vlJoystick_v36", L"stick")->IsEnabled());

    EXPECT_TRUE(lookup.IsControlVisible(L"in_all"));
    lookup.SetControlVisible(L"in_all", false);
    EXPECT_FALSE(lookup.IsControlVisible(L"in_all"));

    EXPECT_FALSE(lookup.IsControlVisible(L"no_such_control"));
    EXPECT_FALSE(lookup.IsControlEnabled(L"no_such_control"));
    EXPECT_TRUE(lookup.GetControlCustomAttribute(L"no_such_control", L"iMinValue").IsEmpty());
    EXPECT_TRUE(lookup.GetControlCustomAttribute(L"in_all", L"iMinValue").IsEmpty());
    lookup.SetControlText(L"no_such_control", L"ignored"); // does nothing, does not crash
}

TEST_F(PageLookup, ACustomAttributeIsReplacedAndALayoutAttributeGoesThroughTheParser) {
    lookup.SetControlAttribute(L"motion_shake", L"bIsEditMode", L"1", true);
    lookup.SetControlAttribute(L"motion_shake", L"bIsEditMode", L"0", true);
    EXPECT_EQ(lookup.GetControlCustomAttribute(L"motion_shake", L"bIsEditMode").str(), L"0");
    lookup.SetControlAttribute(L"motion_shake", L"bIsEditMode", L"", true);
    EXPECT_TRUE(lookup.GetControlCustomAttribute(L"motion_shake", L"bIsEditMode").IsEmpty());

    lookup.SetControlAttribute(L"motion_shake", L"visible", L"false", false);
    EXPECT_FALSE(lookup.IsControlVisible(L"motion_shake"));
    // A layout attribute is not a custom one.
    EXPECT_TRUE(lookup.GetControlCustomAttribute(L"motion_shake", L"visible").IsEmpty());
}

} // namespace
