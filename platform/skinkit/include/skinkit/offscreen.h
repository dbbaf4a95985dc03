#pragma once
// Rendering a paint manager's tree into an image without any window.
#include <string>

#include "skinkit/dc.h"
#include "skinkit/paint_manager.h"

namespace DuiLib {

// Lays out and paints the whole tree of `pm` at `client` size (the <Window> size when cx or cy is 0)
// into `canvas`, which is cleared to transparent first.
void RenderOffscreen(CPaintManagerUI& pm, platform::gdi::ImageDC& canvas);
// The same into a new canvas of the client size, written to a PNG file. False when it cannot be written.
bool RenderToPng(CPaintManagerUI& pm, SIZE client, const std::string& path);

} // namespace DuiLib
