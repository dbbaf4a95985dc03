#pragma once
// Anti-aliased 2-D drawing on the window layer's device contexts (namespace Gdiplus).
#include "gdiplus/brush.h"
#include "gdiplus/graphics.h"
#include "gdiplus/path.h"
#include "gdiplus/pen.h"
#include "gdiplus/recorder.h"
#include "gdiplus/startup.h"
#include "gdiplus/types.h"
