#pragma once
// A single-line text field: typing, deleting, the selection, the clipboard, a placeholder and a
// password mode. Every change the user makes sends "textchanged"; SetText sends nothing.
#include <string>

#include "skinkit/label.h"

namespace DuiLib {

class CEditUI : public CLabelUI {
public:
    CEditUI();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    UINT GetControlFlags() const override;

    // Stores the text (cut to the maximum length) and puts the caret at its end; no notification.
    void SetText(LPCTSTR text) override;
    // Selects start…end (the caret at end). An end below 0 or past the text is the end of the text;
    // a start below 0 selects nothing and leaves the caret at end.
    void SetSel(long start, long end);
    void SetSelAll() { SetSel(0, -1); }

    bool IsReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(bool readOnly = true);
    // Longest text the user can enter.
    UINT GetMaxChar() const { return m_uMaxChar; }
    void SetMaxChar(UINT maxChar);
    // Shown as a row of password characters ('*'); nothing of it can be copied or cut.
    bool IsPasswordMode() const { return m_bPasswordMode; }
    void SetPasswordMode(bool password = true);
    TCHAR GetPasswordChar() const { return m_cPasswordChar; }
    // What painting shows: the text, or as many password characters.
    std::wstring DisplayText() const;
    void SetPasswordChar(TCHAR ch);
    // The placeholder, painted in its colour while the text is empty and the edit has no focus.
    CDuiString GetTipValue() const { return m_sTipValue; }
    void SetTipValue(LPCTSTR text);
    DWORD GetTipValueColor() const { return m_dwTipValueColor; }
    void SetTipValueColor(DWORD color);

    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void DoEvent(TEventUI& event) override;
    void PaintText(HDC hDC) override;

protected:
    bool IsFocusableClass() const override { return true; }
    // A user change: replaces the selection with `text` (cut to the maximum length) and sends
    // "textchanged" when the text changed.
    void ReplaceSelection(const std::wstring& text);
    // Backspace and Delete: the selection, else one character before or after the caret.
    void DeleteAround(bool forward);
    bool CopySelection();
    void PasteClipboard();
    void MoveCaret(int index, bool extend);
    int TextWidth(const std::wstring& text) const;
    // The character boundary nearest to a window x.
    int IndexAt(int x) const;
    RECT TextRect() const;
    bool KeyDown(const TEventUI& event);

    int m_iCaret = 0;
    int m_iAnchor = 0;   // the other end of the selection
    int m_iScrollX = 0;  // pixels of text scrolled out on the left so the caret stays in view
    bool m_bSelecting = false;
    bool m_bReadOnly = false;
    bool m_bPasswordMode = false;
    TCHAR m_cPasswordChar = L'*';
    UINT m_uMaxChar = 255;
    CDuiString m_sTipValue;
    DWORD m_dwTipValueColor = 0xFFBAC0C5;
};

} // namespace DuiLib
