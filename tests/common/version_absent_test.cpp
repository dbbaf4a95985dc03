// A program built without a version resource has no file version.
#include <gtest/gtest.h>

#include "Version.h"

namespace {

TEST(ExeFileVersion, EmptyWithoutAVersionResource) {
    EXPECT_EQ(GetExeFileVersion(), L"");
}

} // namespace
