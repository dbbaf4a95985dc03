#pragma once
// How the burn tool's standard output is read: what it says about success, failure and progress.
#include <optional>
#include <string>

namespace burntool {

// The tool wrote its success line.
bool Succeeded(const std::wstring& output);
// The tool reported an error: it is to be ended at once.
bool ReportsError(const std::wstring& output);
// The text between "Error during download (" and the next ")"; empty when there is none.
std::wstring ErrorDetail(const std::wstring& output);
// The last progress the tool wrote: the number between a ']' and the next "% " around the output's last
// ']'. None when there is no such ']', fewer than three characters stand before it, or no number
// (or a negative one) follows it.
std::optional<int> Progress(const std::wstring& output);

} // namespace burntool
