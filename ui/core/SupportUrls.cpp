#include "core/SupportUrls.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "Ini.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "core/DoEverythingCenter.h"

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

bool IsWebAddress(const std::string& strAddress) {
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix(scheme);
        if (StartsWithNoCase(strAddress, prefix) && strAddress.size() > prefix.size()) return true;
    }
    return false;
}

std::string ReadSupportUrl(const std::string& strSection, const std::string& strKey,
                           const std::string& strDefault) {
    const std::wstring path = CStaticPubFunc::GetExeDirectory() + L"Informaiton_Client_Required/URLs.ini";
    LogPrintfW(L"ini file: %s", path);
    CIni ini(path.c_str());
    std::unique_ptr<wchar_t[]> value(
        ini.ReadStringAlloc(AnsiToUnicode(strSection).c_str(), AnsiToUnicode(strKey).c_str(), L""));
    const std::string address = value ? UnicodeToAnsi(value.get()) : std::string();
    if (address.empty()) return strDefault;
    if (!IsWebAddress(address)) {
        LogPrintfA("URLs.ini [%s] %s is not an http or https address: not used", strSection, strKey);
        return strDefault;
    }
    return address;
}

bool OpenSupportUrl(const std::string& strSection, const std::string& strKey, std::string* pstrMissionGuid) {
    const std::string address = ReadSupportUrl(strSection, strKey);
    if (address.empty()) return false;
    return CDoEverythingCenter::LaunchWebAddressNoWait(address, pstrMissionGuid);
}
