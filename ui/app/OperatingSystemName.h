#pragma once
// The name of the operating system the process runs on.
#include <string>

// PRETTY_NAME of /etc/os-release (or of /usr/lib/os-release when the first does not exist), such as
// "Debian GNU/Linux 12 (bookworm)"; "unknown OperatingSystem." when neither gives a name.
std::wstring GetOperatingSystemName();

// The same, read from one os-release file.
std::wstring GetOperatingSystemNameFrom(const std::string& strPath);
