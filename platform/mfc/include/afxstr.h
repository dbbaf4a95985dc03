#pragma once
// CStringW: the framework's wide string, over std::wstring. Header-only: a CString passed between
// modules needs nothing of either module's own state. It never throws for its own reasons; a null
// text reads as empty, and a format the formatter refuses leaves the text empty (Format) or as it
// was (AppendFormat).
#include <string>

#include "win32/format.h"
#include "win32/text.h"

class CStringW {
public:
    CStringW() = default;
    CStringW(const wchar_t* text) : m_text(text ? text : L"") {}

    CStringW& operator=(const wchar_t* text) {
        m_text.assign(text ? text : L"");
        return *this;
    }

    CStringW& operator+=(const wchar_t* text) {
        if (text) m_text += text;
        return *this;
    }
    CStringW& operator+=(const CStringW& other) {
        m_text += other.m_text;
        return *this;
    }
    CStringW& operator+=(wchar_t ch) {
        m_text += ch;
        return *this;
    }
    friend CStringW operator+(CStringW left, const CStringW& right) { return left += right; }

    // printf-style, with the Windows meaning of the conversions (win32/format.h).
    template <typename... A>
    void Format(const wchar_t* format, const A&... args) {
        std::wstring text;
        platform::win32::AppendFormat(text, format, args...);
        m_text.swap(text);
    }
    template <typename... A>
    void AppendFormat(const wchar_t* format, const A&... args) {
        platform::win32::AppendFormat(m_text, format, args...);
    }

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    const wchar_t* GetString() const { return m_text.c_str(); }
    operator const wchar_t*() const { return m_text.c_str(); }

    bool operator==(const CStringW& other) const { return m_text == other.m_text; }
    bool operator==(const wchar_t* text) const { return m_text == (text ? text : L""); }
    // <0, 0 or >0, folding case with the Unicode upper-case mapping whatever the process locale.
    int CompareNoCase(const wchar_t* text) const { return _wcsicmp(m_text.c_str(), text ? text : L""); }

private:
    std::wstring m_text;
};

typedef CStringW CString;
