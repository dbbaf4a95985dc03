// The toast closes itself when its time is up, on the message layer's clock.
#include <skinkit/resources.h>

#include "controls/Toast.h"
#include "dialog_fixture.h"

using namespace dialog_test;

namespace {

class ToastTest : public DialogTest {};

TEST_F(ToastTest, ClosesItselfAfterItsTimeAndNotBefore) {
    bool openJustBefore = false;
    bool closedAtTime = false;
    WhenOpen([&](HWND hwnd) {
        host.AdvanceClock(1499);
        host.PumpUntilIdle();
        openJustBefore = IsWindow(hwnd);
        host.AdvanceClock(1);
        host.PumpUntilIdle();
        closedAtTime = !IsWindow(hwnd);
    });
    EXPECT_EQ(CToast::ShowToast(ownerHwnd, L"download_failed_text", L"", 0x40, 1500), 1);
    EXPECT_TRUE(openJustBefore);
    EXPECT_TRUE(closedAtTime);
    EXPECT_TRUE(OwnerWasDisabled());
    EXPECT_TRUE(IsWindowEnabled(ownerHwnd));
}

TEST_F(ToastTest, ShowsItsTextCaptionAndIcon) {
    struct stCase {
        LPCTSTR caption;
        UINT type;
        LPCTSTR icon;
    };
    const stCase cases[] = {{L"", 0x40, L"UI\\info.png"},
                            {L"tip_text", 0x10, L"UI\\error.png"},
                            {L"", 0x30, L"UI\\warning.png"},
                            {L"", 0x20, L"UI\\question.png"}};
    for (const stCase& c : cases) {
        WhenOpen([&](HWND hwnd) {
            EXPECT_EQ(Find(hwnd, L"labelText")->GetText(),
                      DuiLib::CResourceManager::GetInstance()->GetText(L"download_failed_text"));
            EXPECT_EQ(Find(hwnd, L"labelCaption")->IsVisible(), *c.caption != 0);
            EXPECT_EQ(Find(hwnd, L"labelIcon")->GetBkImage(), c.icon);
            host.AdvanceClock(1500);
        });
        CToast::ShowToast(ownerHwnd, L"download_failed_text", c.caption, c.type, 1500);
    }
}

TEST_F(ToastTest, EscapeClosesItEarly) {
    WhenOpen([&](HWND hwnd) { PressEscape(hwnd); });
    EXPECT_EQ(CToast::ShowToast(ownerHwnd, L"tip_text", L"", 0x40, 60000), 1);
}

} // namespace
