#pragma once
// A fake clock for the advanced pages' tests: it drives GetTickCount and the window's timers.
#include <memory>

#include "win32/misc.h"

namespace advanced_test {

struct FakeClock {
    explicit FakeClock(ULONGLONG start) : now(std::make_shared<ULONGLONG>(start)) {
        auto shared = now;
        platform::test::SetTickSource([shared] { return *shared; });
    }
    ~FakeClock() { platform::test::SetTickSource(nullptr); }
    void Advance(ULONGLONG ms) { *now += ms; }
    std::shared_ptr<ULONGLONG> now;
};

} // namespace advanced_test
