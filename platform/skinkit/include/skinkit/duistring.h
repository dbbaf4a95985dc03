#pragma once
// The kit's string: a thin value class over std::wstring that converts to LPCTSTR.
#include <string>
#include <string_view>

#include "win32/format.h"
#include "win32/types.h"

namespace DuiLib {

class CDuiString {
public:
    CDuiString() = default;
    CDuiString(LPCTSTR text) : m_str(text ? text : L"") {}
    CDuiString(LPCTSTR text, int length);
    CDuiString(TCHAR ch) : m_str(1, ch) {}
    CDuiString(std::wstring text) : m_str(std::move(text)) {}
    CDuiString(std::wstring_view text) : m_str(text) {}

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    LPCTSTR GetData() const { return m_str.c_str(); }
    operator LPCTSTR() const { return m_str.c_str(); }
    const std::wstring& str() const { return m_str; }

    // Out-of-range indexes read as 0 and write nothing.
    TCHAR GetAt(int index) const;
    TCHAR operator[](int index) const { return GetAt(index); }
    void SetAt(int index, TCHAR ch);

    void Assign(LPCTSTR text, int length = -1);
    void Append(LPCTSTR text);

    CDuiString& operator=(LPCTSTR text);
    CDuiString& operator=(TCHAR ch);
    CDuiString& operator+=(LPCTSTR text);
    CDuiString& operator+=(const CDuiString& text);
    CDuiString& operator+=(TCHAR ch);
    CDuiString operator+(LPCTSTR text) const;
    CDuiString operator+(const CDuiString& text) const;

    bool operator==(LPCTSTR text) const { return Compare(text) == 0; }
    bool operator==(const CDuiString& text) const { return m_str == text.m_str; }
    bool operator!=(LPCTSTR text) const { return Compare(text) != 0; }
    bool operator!=(const CDuiString& text) const { return m_str != text.m_str; }
    bool operator<(const CDuiString& text) const { return m_str < text.m_str; }

    // <0, 0, >0; a null text compares as empty. CompareNoCase folds with the Unicode upper-case map.
    int Compare(LPCTSTR text) const;
    int CompareNoCase(LPCTSTR text) const;

    void MakeUpper();
    void MakeLower();
    CDuiString Left(int count) const;
    CDuiString Mid(int start, int count = -1) const;
    CDuiString Right(int count) const;
    // Index of the first match at or after `start`, -1 when none.
    int Find(TCHAR ch, int start = 0) const;
    int Find(LPCTSTR text, int start = 0) const;
    int ReverseFind(TCHAR ch) const;
    // Replaces every occurrence of `from` (non-empty) with `to`; returns the number replaced.
    int Replace(LPCTSTR from, LPCTSTR to);
    // Drops blanks (space, tab, CR, LF) at the ends.
    void TrimLeft();
    void TrimRight();
    void Trim();

    // Printf-style with the Windows meaning of the conversions (%s takes a wide text). Returns the new
    // length; a format the formatter refuses (%n, missing or mistyped arguments) leaves the string
    // unchanged and returns -1.
    template <typename... A>
    int Format(LPCTSTR format, const A&... args) {
        std::wstring out;
        if (!format || !platform::win32::AppendFormat(out, format, args...)) return -1;
        m_str = std::move(out);
        return GetLength();
    }

private:
    std::wstring m_str;
};

inline CDuiString operator+(LPCTSTR left, const CDuiString& right) {
    return CDuiString(left) + right;
}

} // namespace DuiLib
