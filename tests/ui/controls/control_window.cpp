#include "control_window.h"

#include <SDL2/SDL.h>

#include "keymap/ControlRegistry.h"

namespace controltest {

namespace {

std::wstring Layout(const std::wstring& body, const std::wstring& size) {
    return L"<Window size=\"" + size + L"\"><VerticalLayout name=\"root\" bkcolor=\"#FFFFFFFF\">" + body +
           L"</VerticalLayout></Window>";
}

} // namespace

ControlWindow::ControlWindow(const std::wstring& body, const std::wstring& size)
    : window((RegisterCustomControls(), Layout(body, size)), log) {
    window.onNotify = [this](DuiLib::TNotifyUI& msg) {
        if (msg.pSender == nullptr || msg.sType == L"windowinit") return;
        notes.push_back(Note{msg.sType.str(), msg.pSender->GetName().str(), msg.wParam, msg.lParam});
    };
    hwnd = window.Make();
    Pump();
    notes.clear();
}

ControlWindow::~ControlWindow() {
    if (hwnd != nullptr && IsWindow(hwnd)) DestroyWindow(hwnd);
    host.PumpUntilIdle();
}

void ControlWindow::Pump() {
    host.PumpUntilIdle();
}

std::vector<Note> ControlWindow::NotesOf(const std::wstring& type) const {
    std::vector<Note> out;
    for (const Note& n : notes)
        if (type.empty() || n.type == type) out.push_back(n);
    return out;
}

void ControlWindow::Press(POINT pt, bool right) {
    host.MoveMouse(hwnd, pt);
    host.Press(hwnd, pt, right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
    Pump();
}

void ControlWindow::Release(POINT pt, bool right) {
    host.Release(hwnd, pt, right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
    Pump();
}

void ControlWindow::Move(POINT pt) {
    host.MoveMouse(hwnd, pt);
    Pump();
}

void ControlWindow::SetScale(int percent) {
    DuiLib::CControlUI* root = window.Find(L"root");
    root->GetManager()->SetDpiScale(percent);
    root->NeedUpdate();
    Pump();
}

std::vector<Gdiplus::DrawRecord> ControlWindow::RecordForeground(DuiLib::CControlUI* control) {
    Gdiplus::DrawRecording recording(Gdiplus::RecordMode::RecordOnly);
    control->PaintForeImage(control->GetManager()->GetPaintDC());
    return recording.records;
}

std::vector<Gdiplus::DrawRecord> ControlWindow::RecordStatus(DuiLib::CControlUI* control) {
    Gdiplus::DrawRecording recording(Gdiplus::RecordMode::RecordOnly);
    control->PaintStatusImage(control->GetManager()->GetPaintDC());
    return recording.records;
}

POINT ExactPointer(const curve::Grid& grid, int vx, int vy) {
    return POINT{grid.origin.x + (vx * grid.Width() + 99) / 100,
                 grid.origin.y - (vy * grid.Height() + 99) / 100};
}

std::vector<Gdiplus::DrawRecord> OfKind(const std::vector<Gdiplus::DrawRecord>& records, Gdiplus::DrawOp op) {
    std::vector<Gdiplus::DrawRecord> out;
    for (const auto& r : records)
        if (r.op == op) out.push_back(r);
    return out;
}

std::vector<Gdiplus::PointF> PathCorners(const Gdiplus::DrawRecord& record) {
    std::vector<Gdiplus::PointF> out;
    for (const auto& figure : record.figures)
        for (const auto& segment : figure.segments) {
            if (out.empty()) out.push_back(segment.from);
            out.push_back(segment.to);
        }
    return out;
}

} // namespace controltest
