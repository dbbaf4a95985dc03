#pragma once
// The installed recorder, as the graphics object sees it.
#include "gdiplus/recorder.h"

namespace Gdiplus::detail {

IDrawRecorder* ActiveRecorder();
RecordMode ActiveRecordMode();

} // namespace Gdiplus::detail
