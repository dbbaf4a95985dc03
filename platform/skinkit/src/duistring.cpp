#include "skinkit/duistring.h"

#include <algorithm>
#include <cwctype>

#include "win32/text.h"

namespace DuiLib {
namespace {

const wchar_t* Blanks() {
    return L" \t\r\n";
}

} // namespace

CDuiString::CDuiString(LPCTSTR text, int length) {
    Assign(text, length);
}

TCHAR CDuiString::GetAt(int index) const {
    return index >= 0 && index < GetLength() ? m_str[static_cast<size_t>(index)] : 0;
}

void CDuiString::SetAt(int index, TCHAR ch) {
    if (index >= 0 && index < GetLength()) m_str[static_cast<size_t>(index)] = ch;
}

void CDuiString::Assign(LPCTSTR text, int length) {
    if (!text) {
        m_str.clear();
        return;
    }
    if (length < 0) {
        m_str = text;
        return;
    }
    // A length beyond the terminator stops at it.
    size_t n = 0;
    while (n < static_cast<size_t>(length) && text[n]) ++n;
    m_str.assign(text, n);
}

void CDuiString::Append(LPCTSTR text) {
    if (text) m_str += text;
}

CDuiString& CDuiString::operator=(LPCTSTR text) {
    Assign(text);
    return *this;
}

CDuiString& CDuiString::operator=(TCHAR ch) {
    m_str.assign(1, ch);
    return *this;
}

CDuiString& CDuiString::operator+=(LPCTSTR text) {
    Append(text);
    return *this;
}

CDuiString& CDuiString::operator+=(const CDuiString& text) {
    m_str += text.m_str;
    return *this;
}

CDuiString& CDuiString::operator+=(TCHAR ch) {
    m_str += ch;
    return *this;
}

CDuiString CDuiString::operator+(LPCTSTR text) const {
    CDuiString out(*this);
    out += text;
    return out;
}

CDuiString CDuiString::operator+(const CDuiString& text) const {
    CDuiString out(*this);
    out += text;
    return out;
}

int CDuiString::Compare(LPCTSTR text) const {
    return m_str.compare(text ? text : L"");
}

int CDuiString::CompareNoCase(LPCTSTR text) const {
    const std::wstring_view other(text ? text : L"");
    const size_t n = std::min(m_str.size(), other.size());
    for (size_t i = 0; i < n; ++i) {
        const wchar_t a = platform::win32::ToUpperInvariant(m_str[i]);
        const wchar_t b = platform::win32::ToUpperInvariant(other[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    if (m_str.size() == other.size()) return 0;
    return m_str.size() < other.size() ? -1 : 1;
}

void CDuiString::MakeUpper() {
    for (wchar_t& c : m_str) c = platform::win32::ToUpperInvariant(c);
}

void CDuiString::MakeLower() {
    for (wchar_t& c : m_str) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

CDuiString CDuiString::Left(int count) const {
    return Mid(0, count);
}

CDuiString CDuiString::Mid(int start, int count) const {
    if (start < 0) start = 0;
    if (start >= GetLength() || count == 0) return CDuiString();
    const size_t n = count < 0 ? std::wstring::npos : static_cast<size_t>(count);
    return CDuiString(m_str.substr(static_cast<size_t>(start), n));
}

CDuiString CDuiString::Right(int count) const {
    if (count <= 0) return CDuiString();
    if (count >= GetLength()) return *this;
    return CDuiString(m_str.substr(m_str.size() - static_cast<size_t>(count)));
}

int CDuiString::Find(TCHAR ch, int start) const {
    if (start < 0 || start > GetLength()) return -1;
    const size_t at = m_str.find(ch, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CDuiString::Find(LPCTSTR text, int start) const {
    if (!text || start < 0 || start > GetLength()) return -1;
    const size_t at = m_str.find(text, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CDuiString::ReverseFind(TCHAR ch) const {
    const size_t at = m_str.rfind(ch);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CDuiString::Replace(LPCTSTR from, LPCTSTR to) {
    if (!from || !*from) return 0;
    const std::wstring_view what(from);
    const std::wstring_view with(to ? to : L"");
    int count = 0;
    size_t at = 0;
    while ((at = m_str.find(what, at)) != std::wstring::npos) {
        m_str.replace(at, what.size(), with);
        at += with.size();
        ++count;
    }
    return count;
}

void CDuiString::TrimLeft() {
    m_str.erase(0, std::min(m_str.find_first_not_of(Blanks()), m_str.size()));
}

void CDuiString::TrimRight() {
    const size_t last = m_str.find_last_not_of(Blanks());
    m_str.erase(last == std::wstring::npos ? 0 : last + 1);
}

void CDuiString::Trim() {
    TrimRight();
    TrimLeft();
}

} // namespace DuiLib
