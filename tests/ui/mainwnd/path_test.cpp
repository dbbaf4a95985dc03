// The navigation stack over nested tab layouts: it records what callers select and never selects a
// page itself.
#include <gtest/gtest.h>

#include <skinkit/layouts.h>

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "core/UIPathMgr.h"

namespace {

const wchar_t kLayout[] = LR"(
<VerticalLayout name="root">
  <TabLayout name="main_tabs">
    <Container name="home"/>
    <Container name="settings">
      <TabLayout name="setting_tabs">
        <Container name="general"/>
        <Container name="advanced"/>
      </TabLayout>
    </Container>
    <Container name="macros"/>
  </TabLayout>
  <TabLayout name="other_tabs"><Container name="other0"/></TabLayout>
  <Button name="not_a_layout"/>
</VerticalLayout>)";

// One entry as "layout/item/index".
std::wstring Describe(const stUIPath& entry) {
    return (entry.layout ? entry.layout->GetName().str() : L"null") + L"/" + entry.itemName.str() + L"/" +
           std::to_wstring(entry.selectIndex);
}

// The whole stack, top first; reading empties it.
std::vector<std::wstring> Drain(CUIPathMgr& paths) {
    std::vector<std::wstring> entries;
    while (paths.is_inited()) {
        entries.push_back(Describe(paths.cur_path()));
        paths.back_path();
    }
    return entries;
}

struct PathCase {
    const char* name;
    std::function<void(CUIPathMgr&)> steps;
    std::vector<std::wstring> stack; // top first
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class PathStack : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override { ASSERT_NE(scene.Load(kLayout), nullptr); }
    skintest::Scene scene{400, 300};
};

TEST_P(PathStack, RecordsTheCallersSteps) {
    CUIPathMgr paths(&scene.pm);
    GetParam().steps(paths);
    EXPECT_EQ(Drain(paths), GetParam().stack);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathStack,
    ::testing::Values(
        PathCase{"GoBeforeAnyRootPushesNothing", [](CUIPathMgr& p) { p.go_path(L"main_tabs", 1); }, {}},
        PathCase{"RootThenPages",
                 [](CUIPathMgr& p) {
                     EXPECT_TRUE(p.set_root_path(L"main_tabs", 0));
                     p.go_path(L"main_tabs", 1);
                     p.go_path(L"setting_tabs", 1);
                 },
                 {L"setting_tabs/advanced/1", L"main_tabs/settings/1", L"main_tabs/home/0"}},
        PathCase{"ASecondRootAnswersTrueAndTheFirstStays",
                 [](CUIPathMgr& p) {
                     EXPECT_TRUE(p.set_root_path(L"main_tabs", 2));
                     EXPECT_TRUE(p.set_root_path(L"other_tabs", 0));
                 },
                 {L"main_tabs/macros/2"}},
        PathCase{"APageAlreadyOnThePathAtAnyDepthIsNotPushedAgain",
                 [](CUIPathMgr& p) {
                     p.set_root_path(L"main_tabs", 0);
                     p.go_path(L"main_tabs", 1);
                     p.go_path(L"setting_tabs", 0);
                     p.go_path(L"main_tabs", 0);
                     p.go_path(L"main_tabs", 1);
                     p.go_path(L"setting_tabs", 0);
                 },
                 {L"setting_tabs/general/0", L"main_tabs/settings/1", L"main_tabs/home/0"}},
        PathCase{"ResetAfterThreePagesLeavesTheRoot",
                 [](CUIPathMgr& p) {
                     p.set_root_path(L"main_tabs", 0);
                     p.go_path(L"main_tabs", 1);
                     p.go_path(L"setting_tabs", 1);
                     p.go_path(L"other_tabs", 0);
                     p.reset_path();
                     EXPECT_EQ(Describe(p.cur_path()), L"main_tabs/home/0");
                 },
                 {L"main_tabs/home/0"}},
        PathCase{"BackOnTheRootEmptiesTheStackAndGoThenDoesNothing",
                 [](CUIPathMgr& p) {
                     p.set_root_path(L"main_tabs", 0);
                     EXPECT_TRUE(p.back_path());
                     EXPECT_FALSE(p.back_path());
                     p.go_path(L"main_tabs", 1);
                 },
                 {}},
        PathCase{"AnIndexOutsideTheLayoutIsRecordedWithAnEmptyName",
                 [](CUIPathMgr& p) {
                     p.set_root_path(L"main_tabs", 7);
                     p.go_path(L"setting_tabs", -1);
                 },
                 {L"setting_tabs//-1", L"main_tabs//7"}},
        PathCase{"AMissingOrNullLayoutChangesNothing",
                 [](CUIPathMgr& p) {
                     EXPECT_FALSE(p.set_root_path(nullptr, 0));
                     EXPECT_FALSE(p.set_root_path(L"no_such_tabs", 0));
                     EXPECT_FALSE(p.set_root_path(L"not_a_layout", 0));
                     EXPECT_FALSE(p.is_inited());
                     p.set_root_path(L"main_tabs", 0);
                     p.go_path(nullptr, 0);
                     p.go_path(L"no_such_tabs", 0);
                 },
                 {L"main_tabs/home/0"}},
        PathCase{"ResetOnAnEmptyStackStaysEmpty", [](CUIPathMgr& p) { p.reset_path(); }, {}}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(PathStackEntry, TheEmptyEntryHasNoLayoutNoNameAndIndexMinusOne) {
    skintest::Scene scene{100, 100};
    CUIPathMgr paths(&scene.pm);
    const stUIPath entry = paths.cur_path();
    EXPECT_EQ(entry.layout, nullptr);
    EXPECT_TRUE(entry.itemName.IsEmpty());
    EXPECT_EQ(entry.selectIndex, -1);
}

TEST(PathStackEntry, TheStackNeverSelectsAPage) {
    skintest::Scene scene{400, 300};
    ASSERT_NE(scene.Load(kLayout), nullptr);
    auto* tabs = scene.FindAs<DuiLib::CTabLayoutUI>(L"main_tabs");
    tabs->SelectItem(2);
    CUIPathMgr paths(&scene.pm);
    paths.set_root_path(L"main_tabs", 0);
    paths.go_path(L"main_tabs", 1);
    paths.back_path();
    EXPECT_EQ(tabs->GetCurSel(), 2);
}

} // namespace
