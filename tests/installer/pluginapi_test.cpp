// The installer's plug-in support on a stack built by hand, as an installer would hand it over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "InstallerHost.h"
#include "nsis/pluginapi.h"

namespace {

using installer_harness::InstallerStack;
using Texts = std::vector<std::string>;

// Calls the support functions the way an export does: the init step with the host's values first.
class PluginApi : public testing::Test {
protected:
    void Init(InstallerStack& stack) {
        int string_size = stack.StringSize();
        char* variables = nullptr;
        nsis::stack_t** stacktop = stack.Top();
        EXDLL_INIT();
    }
    void TearDown() override { nsis::plugin_init(0, nullptr, nullptr); }
};

TEST_F(PluginApi, PopCutsToTheBufferAndUnlinksTheNode) {
    InstallerStack stack;
    ASSERT_TRUE(stack.Push("below"));
    ASSERT_TRUE(stack.Push(std::string(300, 'a') + "tail"));
    Init(stack);
    char buffer[17];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(nsis::popstringn(buffer, 16), 0);
    EXPECT_EQ(std::string(buffer), std::string(15, 'a'));
    EXPECT_EQ(buffer[16], 'x') << "nothing written past the given size";
    EXPECT_EQ(stack.Texts(), Texts{"below"});
    EXPECT_EQ(nsis::popstring(buffer), 0);
    EXPECT_EQ(std::string(buffer), "below");
}

TEST_F(PluginApi, AnEmptyStackPopsAnEmptyTextAndZero) {
    InstallerStack stack;
    Init(stack);
    char buffer[8] = "stale";
    EXPECT_EQ(nsis::popstringn(buffer, sizeof buffer), 1);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(nsis::popint(), 0);
    EXPECT_EQ(nsis::popstringn(nullptr, 8), 1);
}

TEST_F(PluginApi, PopNeverReadsPastTheStringSizeOfAnUnterminatedNode) {
    InstallerStack stack(8);
    Init(stack);
    // A node whose text fills all string_size bytes without a terminator.
    auto* node = static_cast<nsis::stack_t*>(std::malloc(sizeof(nsis::stack_t) + 8));
    std::memset(node->text, '7', 9);
    node->next = *stack.Top();
    *stack.Top() = node;
    char buffer[256];
    EXPECT_EQ(nsis::popstringn(buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), "7777777");
}

TEST_F(PluginApi, PushCutsToTheStringSizeAndWritesNumbersInDecimal) {
    InstallerStack stack(8);
    Init(stack);
    nsis::pushstring("0123456789");
    nsis::pushint(-2147483647 - 1);
    nsis::pushint(1);
    EXPECT_EQ(stack.Texts(), (Texts{"1", "-214748", "0123456"}));
}

TEST_F(PluginApi, NothingIsPushedBeforeTheInitStep) {
    InstallerStack stack;
    nsis::pushint(1);
    char buffer[8];
    EXPECT_EQ(nsis::popstringn(buffer, sizeof buffer), 1);
    EXPECT_TRUE(stack.Texts().empty());
}

TEST(InstallerNumberRule, ReadsHexadecimalOctalAndDecimal) {
    struct Case {
        const char* text;
        int value;
    };
    for (const Case& c : std::vector<Case>{{"1025", 1025}, {"-80", -80}, {"0x401", 1025}, {"0X1f", 31},
                                           {"-0x10", -16}, {"02001", 1025}, {"0", 0}, {"09", 0},
                                           {"0x", 0}, {"", 0}, {"-", 0}, {"12ab", 12}, {"+5", 0},
                                           {" 5", 0}, {"4294968321", 1025}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(nsis::ParseInstallerNumber(c.text), c.value);
    }
    EXPECT_EQ(nsis::ParseInstallerNumber(nullptr), 0);
}

} // namespace
