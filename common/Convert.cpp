#include <cstring>
#include <string>

#include "StaticPubFunc.h"

namespace {

std::wstring MultiToWide(UINT codePage, const char* text, int length) {
    int n = MultiByteToWideChar(codePage, 0, text, length, nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(static_cast<size_t>(n), L'\0');
    n = MultiByteToWideChar(codePage, 0, text, length, out.data(), n);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

std::string WideToMulti(UINT codePage, const wchar_t* text, int length) {
    int n = WideCharToMultiByte(codePage, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    n = WideCharToMultiByte(codePage, 0, text, length, out.data(), n, nullptr, nullptr);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

} // namespace

std::string UnicodeToAnsi(const wchar_t* pszText) {
    if (!pszText || !pszText[0]) return {};
    return WideToMulti(CP_ACP, pszText, static_cast<int>(wcslen(pszText)));
}

std::string UnicodeToAnsi(const std::wstring& strText) {
    if (strText.empty()) return {};
    return WideToMulti(CP_ACP, strText.data(), static_cast<int>(strText.size()));
}

std::wstring AnsiToUnicode(const std::string& strText) {
    if (strText.empty()) return {};
    return MultiToWide(CP_ACP, strText.data(), static_cast<int>(strText.size()));
}

std::wstring AnsiBufferToUnicode(const char* pBuffer, size_t nLength) {
    if (!pBuffer || nLength == 0 || pBuffer[0] == 0) return {};
    std::wstring out = MultiToWide(CP_ACP, pBuffer, static_cast<int>(nLength));
    if (!out.empty() && out[0] == 0xFEFF) out.erase(0, 1);
    return out;
}

std::wstring Utf8ToUnicode(const std::string& strText) { return platform::win32::Utf8ToWide(strText); }

std::string AnsiToUtf8(const std::string& strText) { return platform::win32::WideToUtf8(AnsiToUnicode(strText)); }

std::string Utf8ToAnsi(const std::string& strText) { return UnicodeToAnsi(Utf8ToUnicode(strText)); }

wchar_t* CStaticPubFunc::pcharTopwcharEx(const char* pszText) { return pcharTopwcharByCP(pszText, CP_ACP, 0); }

wchar_t* CStaticPubFunc::pcharTopwcharByCP(const char* pszText, UINT uCodePage, wchar_t wcFill) {
    if (!pszText) return nullptr;
    int n = MultiByteToWideChar(uCodePage, 0, pszText, -1, nullptr, 0);
    if (n <= 0) n = static_cast<int>(2 * strlen(pszText));
    auto* out = new wchar_t[static_cast<size_t>(n) + 1];
    wmemset(out, wcFill, static_cast<size_t>(n) + 1);
    out[n] = 0;
    if (MultiByteToWideChar(uCodePage, 0, pszText, -1, out, n) <= 0) {
        delete[] out;
        return nullptr;
    }
    return out;
}

bool CStaticPubFunc::pcharTopwcharByCPEx(const char* pszText, wchar_t** ppszOut, UINT uCodePage, wchar_t wcFill) {
    if (!ppszOut) return false;
    *ppszOut = pcharTopwcharByCP(pszText, uCodePage, wcFill);
    return *ppszOut != nullptr;
}

char* CStaticPubFunc::pwcharTopcharEx(const wchar_t* pszText) { return pwcharTopcharByCP(pszText, CP_ACP, 0); }

char* CStaticPubFunc::pwcharTopcharByCP(const wchar_t* pszText, UINT uCodePage, char cFill) {
    if (!pszText) return nullptr;
    int n = WideCharToMultiByte(uCodePage, 0, pszText, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0) n = static_cast<int>(wcslen(pszText));
    auto* out = new char[static_cast<size_t>(n) + 1];
    memset(out, cFill, static_cast<size_t>(n) + 1);
    out[n] = 0;
    if (WideCharToMultiByte(uCodePage, 0, pszText, -1, out, n, nullptr, nullptr) <= 0) {
        delete[] out;
        return nullptr;
    }
    return out;
}
