// Message boxes without a display, DPI awareness and the per-thread COM count.
#include <atomic>
#include <cstdio>
#include <mutex>

#include "text_utf8.h"
#include "win32/misc.h"
#include "win32/window.h"

namespace {

using Presenter = std::function<int(HWND, const std::wstring&, const std::wstring&, UINT)>;

std::mutex g_presenterLock;
Presenter& PresenterLocked() {
    static auto* presenter = new Presenter;
    return *presenter;
}

std::string ToUtf8(const std::wstring& text) {
    std::string out;
    char buf[4];
    for (wchar_t c : text)
        out.append(buf, platform::win32::utf8::Encode(static_cast<uint32_t>(c), buf));
    return out;
}

// The button a box without anyone to press it answers: its default button.
int DefaultButton(UINT type) {
    static const std::vector<int> buttons[] = {
        {IDOK},        {IDOK, IDCANCEL},    {IDABORT, IDRETRY, IDIGNORE},       {IDYES, IDNO, IDCANCEL},
        {IDYES, IDNO}, {IDRETRY, IDCANCEL}, {IDCANCEL, IDTRYAGAIN, IDCONTINUE},
    };
    UINT kind = type & 0xF;
    if (kind >= std::size(buttons)) return 0;
    size_t index = (type >> 8) & 0xF;
    const auto& set = buttons[kind];
    return set[std::min(index, set.size() - 1)];
}

thread_local int t_comCount = 0;
std::atomic<bool> g_dpiSet{false};

} // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    if ((type & 0xF) > MB_CANCELTRYCONTINUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring body = text ? text : L"";
    std::wstring title = caption ? caption : L"Error";
    Presenter presenter;
    {
        std::lock_guard g(g_presenterLock);
        presenter = PresenterLocked();
    }
    if (presenter) return presenter(owner, body, title, type);
    std::wstring line = title + L": " + body + L"\n";
    std::string narrow = ToUtf8(line);
    std::fwrite(narrow.data(), 1, narrow.size(), stderr);
    std::fflush(stderr);
    OutputDebugStringW(line.c_str());
    return DefaultButton(type);
}

void platform::win32::SetMessageBoxPresenter(Presenter presenter) {
    std::lock_guard g(g_presenterLock);
    PresenterLocked() = std::move(presenter);
}

void platform::win32::SetDisplaySize(int width, int height) {
    if (width > 0 && height > 0) platform::test::SetScreenSize(width, height); // one store for both
}

HRESULT SetProcessDpiAwareness(PROCESS_DPI_AWARENESS value) {
    if (value < PROCESS_DPI_UNAWARE || value > PROCESS_PER_MONITOR_DPI_AWARE) return E_INVALIDARG;
    return g_dpiSet.exchange(true) ? E_ACCESSDENIED : S_OK;
}

HRESULT CoInitialize(LPVOID reserved) {
    if (reserved) return E_INVALIDARG;
    return ++t_comCount == 1 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (t_comCount > 0) --t_comCount;
}
