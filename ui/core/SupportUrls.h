#pragma once
// The addresses of manuals, tutorials and pages the program opens, read from
// Informaiton_Client_Required/URLs.ini below the program folder. Such an address is data from a
// downloaded package, so only http and https addresses are ever handed to the shell.
#include <string>

// True for an address beginning "http://" or "https://" (case ignored) with something after it.
bool IsWebAddress(const std::string& strAddress);

// The value of the key in the section, or strDefault when the file or key is missing or the value is
// not a web address (a refused value is logged).
std::string ReadSupportUrl(const std::string& strSection, const std::string& strKey,
                           const std::string& strDefault = "");

// Opens the key's address through the task worker; false (nothing opened) when there is none.
bool OpenSupportUrl(const std::string& strSection, const std::string& strKey, std::string* pstrMissionGuid);
