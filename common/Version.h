#pragma once
// The program's own file version, read from the version resource the build embeds in the executable,
// and the comparison of dotted version texts.
#include <string>

// "major.minor.build.revision" of the executable's file version; empty when it has no version
// information.
std::wstring GetExeFileVersion();

// Compares the first four dot-separated numbers of each text (empty pieces skipped, each read as the C
// library's decimal conversion reads it, further pieces ignored): 1 when A is greater, -1 when B is,
// 0 when equal, -100 when either text holds fewer than four pieces.
int CompareVersion(const std::wstring& strVersionA, const std::wstring& strVersionB);
