#include "screen_report.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "control_tree.h"
#include "skinkit/edit.h"
#include "skinkit/option.h"
#include "win32/text.h"
#include "win32/window.h"

namespace skinkit {
namespace {

const char* ReportPath() {
    static const char* path = [] {
        const char* value = std::getenv("SKINKIT_SCREEN_REPORT");
        return value && *value ? value : nullptr;
    }();
    return path;
}

struct Report {
    std::mutex lock;
    std::map<HWND, std::string> windows; // each window's block of lines, as it last painted
    std::string written;
};

Report& TheReport() {
    static Report report;
    return report;
}

std::string Escaped(const std::wstring& text) {
    std::string out;
    for (char c : platform::win32::WideToUtf8(text)) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else if (c != '\r')
            out += c;
    }
    return out;
}

std::string Rect(const RECT& rc, POINT origin) {
    return std::to_string(rc.left + origin.x) + ',' + std::to_string(rc.top + origin.y) + ',' +
           std::to_string(rc.right + origin.x) + ',' + std::to_string(rc.bottom + origin.y);
}

std::string Describe(HWND hwnd, DuiLib::CControlUI* root) {
    RECT window{};
    GetWindowRect(hwnd, &window);
    const POINT origin{window.left, window.top};
    std::string block = "window\t" + std::to_string(reinterpret_cast<uintptr_t>(hwnd)) + '\t' +
                        Rect(RECT{0, 0, window.right - window.left, window.bottom - window.top}, origin) +
                        '\n';
    ForEachInTree(root, [&](DuiLib::CControlUI* control) {
        const RECT& pos = control->GetPos();
        if (!control->IsVisible() || pos.right <= pos.left || pos.bottom <= pos.top) return;
        auto* option = dynamic_cast<DuiLib::COptionUI*>(control);
        // A password is written as the edit paints it: its masking characters only.
        auto* edit = dynamic_cast<DuiLib::CEditUI*>(control);
        const std::wstring shown = edit && edit->IsPasswordMode()
                                       ? edit->DisplayText()
                                       : std::wstring(control->GetShownText().GetData());
        block += "control\t" + Rect(pos, origin) + '\t' + Escaped(control->GetClass()) + '\t' +
                 Escaped(control->GetName().GetData()) + '\t' + (option && option->IsSelected() ? "1" : "0") +
                 '\t' + Escaped(shown) + '\n';
    });
    return block;
}

// The windows still shown (a closed menu or dialog may be hidden without painting again), written
// beside the file and renamed over it when they differ from what the file holds.
void WriteLocked(Report& report, const char* path) {
    std::string text;
    for (const auto& [hwnd, block] : report.windows)
        if (IsWindow(hwnd) && IsWindowVisible(hwnd)) text += block;
    if (text == report.written) return;
    const std::string temporary = std::string(path) + ".part";
    FILE* out = std::fopen(temporary.c_str(), "w");
    if (!out) return;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (std::fclose(out) == 0 && written && std::rename(temporary.c_str(), path) == 0)
        report.written = std::move(text);
}

} // namespace

void ReportShownWindow(HWND hwnd, DuiLib::CControlUI* root) {
    const char* path = ReportPath();
    if (!path || !root) return;
    std::string block = Describe(hwnd, root);
    Report& report = TheReport();
    std::lock_guard<std::mutex> hold(report.lock);
    report.windows[hwnd] = std::move(block);
    WriteLocked(report, path);
}

void ForgetShownWindow(HWND hwnd) {
    const char* path = ReportPath();
    if (!path) return;
    Report& report = TheReport();
    std::lock_guard<std::mutex> hold(report.lock);
    if (report.windows.erase(hwnd)) WriteLocked(report, path);
}

} // namespace skinkit
