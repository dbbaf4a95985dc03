#include "gdiplus/recorder.h"
#include "recording.h"

namespace Gdiplus {
namespace {

// Drawing is single-threaded (the user-interface thread), so the switch needs no lock.
IDrawRecorder* g_recorder = nullptr;
RecordMode g_mode = RecordMode::RecordAndDraw;

} // namespace

namespace detail {

IDrawRecorder* ActiveRecorder() {
    return g_recorder;
}

RecordMode ActiveRecordMode() {
    return g_mode;
}

} // namespace detail

IDrawRecorder* SetDrawRecorder(IDrawRecorder* recorder, RecordMode mode) {
    IDrawRecorder* previous = g_recorder;
    g_recorder = recorder;
    g_mode = mode;
    return previous;
}

DrawRecording::DrawRecording(RecordMode mode) : m_previousMode(detail::ActiveRecordMode()) {
    m_previous = SetDrawRecorder(this, mode);
}

DrawRecording::~DrawRecording() {
    SetDrawRecorder(m_previous, m_previousMode);
}

} // namespace Gdiplus
