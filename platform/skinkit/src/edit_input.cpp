// The edit's input: characters, editing and moving keys, the pointer, the clipboard.
#include <algorithm>
#include <cstring>
#include <cwchar>

#include "skinkit/dispatch.h"
#include "skinkit/edit.h"
#include "skinkit/paint_manager.h"
#include "win32/heap.h"
#include "win32/input.h"
#include "win32/messages.h"
#include "win32/misc.h"

namespace DuiLib {
namespace {

// Clipboard text of the caller's thread window, or empty.
std::wstring ReadClipboard(HWND owner) {
    std::wstring text;
    if (!OpenClipboard(owner)) return text;
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
        const SIZE_T chars = GlobalSize(block) / sizeof(wchar_t);
        if (const auto* data = static_cast<const wchar_t*>(GlobalLock(block))) {
            text.assign(data, wcsnlen(data, chars));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return text;
}

bool WriteClipboard(HWND owner, const std::wstring& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (!block) return false;
    auto* data = static_cast<wchar_t*>(GlobalLock(block));
    if (!data) {
        GlobalFree(block);
        return false;
    }
    std::memcpy(data, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(block);
    if (!OpenClipboard(owner)) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    const bool stored = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    if (!stored) GlobalFree(block);
    CloseClipboard();
    return stored;
}

} // namespace

void CEditUI::MoveCaret(int index, bool extend) {
    m_iCaret = std::clamp(index, 0, m_sText.GetLength());
    if (!extend) m_iAnchor = m_iCaret;
    Invalidate();
}

void CEditUI::ReplaceSelection(const std::wstring& insert) {
    if (m_bReadOnly) return;
    std::wstring text = m_sText.str();
    const int from = std::min(m_iAnchor, m_iCaret);
    const int to = std::max(m_iAnchor, m_iCaret);
    const size_t room = m_uMaxChar > text.size() - static_cast<size_t>(to - from)
                            ? m_uMaxChar - (text.size() - static_cast<size_t>(to - from))
                            : 0;
    const std::wstring inserted = insert.substr(0, std::min(room, insert.size()));
    if (inserted.empty() && from == to) return;
    text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), inserted);
    const bool changed = text != m_sText.str();
    m_sText = text.c_str();
    m_iCaret = m_iAnchor = from + static_cast<int>(inserted.size());
    Invalidate();
    if (changed && m_pManager) m_pManager->SendNotify(this, L"textchanged");
}

void CEditUI::DeleteAround(bool forward) {
    if (m_bReadOnly) return;
    if (m_iAnchor == m_iCaret) {
        if (forward && m_iCaret >= m_sText.GetLength()) return;
        if (!forward && m_iCaret == 0) return;
        m_iAnchor = forward ? m_iCaret + 1 : m_iCaret - 1;
    }
    ReplaceSelection(std::wstring());
}

bool CEditUI::CopySelection() {
    if (m_bPasswordMode || m_iAnchor == m_iCaret || !m_pManager) return false;
    const int from = std::min(m_iAnchor, m_iCaret);
    const int to = std::max(m_iAnchor, m_iCaret);
    return WriteClipboard(m_pManager->GetPaintWindow(), m_sText.str().substr(static_cast<size_t>(from),
                                                                              static_cast<size_t>(to - from)));
}

void CEditUI::PasteClipboard() {
    if (m_bReadOnly || !m_pManager) return;
    std::wstring text = ReadClipboard(m_pManager->GetPaintWindow());
    // One line only: what follows the first line break stays on the clipboard.
    const size_t lineEnd = text.find_first_of(L"\r\n");
    if (lineEnd != std::wstring::npos) text.resize(lineEnd);
    std::erase_if(text, [](wchar_t c) { return c < 0x20 || c == 0x7F; });
    if (!text.empty()) ReplaceSelection(text);
}

bool CEditUI::KeyDown(const TEventUI& event) {
    const bool shift = (event.wKeyState & MK_SHIFT) != 0;
    const bool ctrl = (event.wKeyState & MK_CONTROL) != 0;
    switch (event.chKey) {
    case VK_LEFT:
        if (!shift && m_iAnchor != m_iCaret) MoveCaret(std::min(m_iAnchor, m_iCaret), false);
        else MoveCaret(m_iCaret - 1, shift);
        return true;
    case VK_RIGHT:
        if (!shift && m_iAnchor != m_iCaret) MoveCaret(std::max(m_iAnchor, m_iCaret), false);
        else MoveCaret(m_iCaret + 1, shift);
        return true;
    case VK_HOME: MoveCaret(0, shift); return true;
    case VK_END: MoveCaret(m_sText.GetLength(), shift); return true;
    case VK_BACK: DeleteAround(false); return true;
    case VK_DELETE: DeleteAround(true); return true;
    default: break;
    }
    if (!ctrl) return false;
    switch (event.chKey) {
    case 'A': SetSelAll(); return true;
    case 'C': CopySelection(); return true;
    case 'X':
        if (!m_bReadOnly && CopySelection()) ReplaceSelection(std::wstring());
        return true;
    case 'V': PasteClipboard(); return true;
    default: return false;
    }
}

void CEditUI::DoEvent(TEventUI& event) {
    if (!IsMouseEnabled() && IsMouseEvent(event.Type)) { // the parent takes what this one does not
        if (m_pParent) m_pParent->DoEvent(event);
        return;
    }
    // Handlers of "textchanged" may remove this edit; it stays valid memory until they return.
    CDispatchScope scope;
    switch (event.Type) {
    case UIEVENT_CHAR:
        // Control characters come with their keys (Backspace, Enter, Ctrl+letters) and are handled there.
        if (event.chKey >= 0x20 && event.chKey != 0x7F)
            ReplaceSelection(std::wstring(1, event.chKey));
        return;
    case UIEVENT_KEYDOWN:
        if (KeyDown(event)) return;
        break; // Enter and the rest go on (the parent, or a subclass that called this)
    case UIEVENT_BUTTONDOWN:
        MoveCaret(IndexAt(event.ptMouse.x), (event.wKeyState & MK_SHIFT) != 0);
        m_bSelecting = true;
        NotifyRichEvent(event);
        return;
    case UIEVENT_DBLCLICK:
        SetSelAll();
        return;
    case UIEVENT_MOUSEMOVE:
        if (m_bSelecting) MoveCaret(IndexAt(event.ptMouse.x), true);
        return;
    case UIEVENT_BUTTONUP:
        m_bSelecting = false;
        return;
    case UIEVENT_KILLFOCUS:
        m_bSelecting = false;
        break;
    case UIEVENT_SETCURSOR:
        ::SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
        return;
    default:
        break;
    }
    CLabelUI::DoEvent(event);
}

} // namespace DuiLib
