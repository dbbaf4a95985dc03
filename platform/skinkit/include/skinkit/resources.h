#pragma once
// Language texts of the skin: a table of id → text loaded from a language file of the skin.
#include <map>
#include <string>

#include "skinkit/duistring.h"

namespace DuiLib {

// Asked first for the text of a control in language-text mode; null lets the table answer.
class IQueryControlText {
public:
    virtual ~IQueryControlText() = default;
    virtual LPCTSTR QueryControlText(LPCTSTR lpstrId, LPCTSTR lpstrType) = 0;
};

class CResourceManager {
public:
    static CResourceManager* GetInstance();

    // Language code ("chs", "en", "jp", "kr", "cht"); empty until set. Also picks the text shaping
    // language of the renderer.
    void SetLanguage(LPCTSTR code);
    CDuiString GetLanguage() const { return m_language; }
    // Reads <Language><Text id="…">…</Text></Language> from the skin and replaces the table. A missing
    // or unreadable file leaves the old table (false).
    bool LoadLanguage(LPCTSTR file);
    // Every control in language-text mode shows the current table at its next paint.
    void ReloadText();
    // The text of `id`, or `id` itself when the table has none.
    CDuiString GetText(LPCTSTR id) const;
    // The text a control in language-text mode shows: the query interface first, then GetText.
    CDuiString GetControlText(LPCTSTR id, LPCTSTR controlClass) const;
    void SetTextQueryInterface(IQueryControlText* query) { m_query = query; }
    IQueryControlText* GetTextQueryInterface() const { return m_query; }

private:
    CResourceManager() = default;

    CDuiString m_language;
    std::map<std::wstring, std::wstring> m_texts;
    IQueryControlText* m_query = nullptr;
};

} // namespace DuiLib
