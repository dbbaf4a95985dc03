#pragma once
// A skinned window holding the controls under test, on the offscreen host: notifications of the
// controls are collected with their parameters, mouse input is injected at window points, and one
// control's drawing can be recorded on its own.
#include <gdiplus.h>
#include <skinkit/skinkit.h>

#include <string>
#include <vector>

#include "controls/CurveGeometry.h"
#include "kit_window.h"

namespace controltest {

struct Note {
    std::wstring type;
    std::wstring sender;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class ControlWindow : public skintest::KitFixtureBase {
public:
    // `body`: the controls, placed inside a white vertical layout of a window of `size` ("w,h").
    explicit ControlWindow(const std::wstring& body, const std::wstring& size = L"400,300");
    ~ControlWindow();

    template <class T> T* Find(LPCTSTR name) { return dynamic_cast<T*>(window.Find(name)); }
    // Runs every queued message (input, posted notifications, painting).
    void Pump();
    // The notifications of `type` sent or delivered so far, oldest first; all when `type` is empty.
    std::vector<Note> NotesOf(const std::wstring& type = L"") const;
    void ClearNotes() { notes.clear(); }

    void Press(POINT pt, bool right = false);
    void Release(POINT pt, bool right = false);
    void Move(POINT pt);
    // Relayout at another DPI scale (percent).
    void SetScale(int percent);

    // The drawing calls of the control's foreground (or status) painting alone.
    std::vector<Gdiplus::DrawRecord> RecordForeground(DuiLib::CControlUI* control);
    std::vector<Gdiplus::DrawRecord> RecordStatus(DuiLib::CControlUI* control);

    DWORD Pixel(int x, int y) { return host.PixelAt(hwnd, x, y); }
    bool WritePng(const std::string& path) { return host.WritePng(hwnd, path); }

    skintest::Log log = skintest::NewLog();
    skintest::TestWindow window;
    HWND hwnd = nullptr;
    std::vector<Note> notes;
};

// A pointer position on the grid that reads back as exactly (vx, vy) percent (0..100), within a pixel
// of where a thumb with those values is drawn.
POINT ExactPointer(const curve::Grid& grid, int vx, int vy);
// Records of one kind, in drawing order.
std::vector<Gdiplus::DrawRecord> OfKind(const std::vector<Gdiplus::DrawRecord>& records, Gdiplus::DrawOp op);
// The corners of a path of straight lines: the start of its first segment, then each segment's end.
std::vector<Gdiplus::PointF> PathCorners(const Gdiplus::DrawRecord& record);

} // namespace controltest
