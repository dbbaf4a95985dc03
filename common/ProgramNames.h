#pragma once
// The outside programs that ship in the program folder, by their names on this platform: a path below
// the program folder, without an extension.

// The wireless module's burn tool, unpacked there from its support package.
inline constexpr wchar_t kBurnToolProgram[] = L"BurnTool/BurnTool";
