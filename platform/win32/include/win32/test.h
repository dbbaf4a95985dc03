#pragma once
// Seams for tests: each replaces one thing the layer would otherwise take from the system.
#include <string>

namespace platform::test {
// Path GetModuleFileNameW(NULL) and the program folder report instead of /proc/self/exe; empty
// restores the real one. Set it before the code under test first asks for a module path.
void SetProcessImagePath(const std::wstring& path);
} // namespace platform::test
