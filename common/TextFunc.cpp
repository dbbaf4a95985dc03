#include <algorithm>
#include <string>
#include <vector>

#include "StaticPubFunc.h"
#include "TextFunc.h"

std::string CStaticPubFunc::GetStringBetweenTwoStringFromString(std::string strSource, const std::string& strStart,
                                                                std::string* pstrError,
                                                                const std::string& strEnd) {
    return common_text::Between<std::string>(
        std::move(strSource), strStart, pstrError, strEnd,
        "stringStart not be found\r\nCStaticPubFunc::GetStringBetweenTwoStringFromString",
        "stringEnd not be found\r\nCStaticPubFunc::GetStringBetweenTwoStringFromString");
}

std::string& CStaticPubFunc::TrimString(std::string& str) { return common_text::Trim(str); }
std::wstring& CStaticPubFunc::TrimWString(std::wstring& str) { return common_text::Trim(str); }

std::string& CStaticPubFunc::ReplaceAllA(std::string& str, const std::string& strOld, const std::string& strNew) {
    return common_text::ReplaceAll(str, strOld, strNew);
}

std::wstring& CStaticPubFunc::ReplaceAllW(std::wstring& str, const std::wstring& strOld,
                                          const std::wstring& strNew) {
    return common_text::ReplaceAll(str, strOld, strNew);
}

bool CStaticPubFunc::SplitStringW(const std::wstring& strSource, std::vector<std::wstring>& vecOut,
                                  const std::wstring& strDelimiter) {
    return common_text::Split(strSource, vecOut, strDelimiter);
}

bool CStaticPubFunc::SplitStringA(const std::string& strSource, std::vector<std::string>& vecOut,
                                  const std::string& strDelimiter) {
    return common_text::Split(strSource, vecOut, strDelimiter);
}

std::wstring CStaticPubFunc::MakeValidFileName(std::wstring strName) {
    for (wchar_t c : std::wstring(L" \\/:*?\"<>|")) std::replace(strName.begin(), strName.end(), c, L'_');
    return strName;
}

std::wstring CStaticPubFunc::GetErrorText(DWORD dwErrorCode) {
    wchar_t message[MAX_PATH] = {};
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, dwErrorCode,
                             MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), message, MAX_PATH, nullptr);
    return platform::win32::FormatW(L"%d : %s", static_cast<int>(dwErrorCode),
                                    n ? message : L"FormatMessage failed");
}
