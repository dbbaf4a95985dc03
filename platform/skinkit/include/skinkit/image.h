#pragma once
// Decoded pictures and parsed image descriptions.
#include <cairo.h>

#include <vector>

#include "skinkit/duistring.h"

namespace DuiLib {

// A decoded picture: premultiplied ARGB32 surfaces (one per GIF frame), shared by every control that
// draws it. Owned by the kit's process-wide cache.
struct TImageInfo {
    int nX = 0;
    int nY = 0;
    bool bAlpha = false;
    DWORD dwMask = 0;
    std::vector<cairo_surface_t*> frames;
    std::vector<int> delays; // milliseconds per frame, one entry per frame

    TImageInfo() = default;
    TImageInfo(const TImageInfo&) = delete;
    TImageInfo& operator=(const TImageInfo&) = delete;
    ~TImageInfo();

    cairo_surface_t* GetSurface() const { return frames.empty() ? nullptr : frames.front(); }
    int GetFrameCount() const { return static_cast<int>(frames.size()); }
};

// The parsed form of "file='…' dest='…' source='…' corner='…' …" (or of a plain file name).
struct TDrawInfo {
    CDuiString sDrawString; // the description as given
    CDuiString sDrawModify; // the modifier applied over it
    CDuiString sImageName;  // entry name in the skin
    CDuiString sResType;    // carried, ignored
    CDuiString sSize;       // "w,h", kept for the program, not interpreted
    RECT rcDest{0, 0, 0, 0};
    RECT rcSource{0, 0, 0, 0};
    RECT rcCorner{0, 0, 0, 0};
    bool bHasDest = false;   // without dest the picture fills the control
    bool bHasSource = false; // without source the whole picture is used
    DWORD dwMask = 0;        // colour key: pixels of this RGB become transparent; 0 = none
    BYTE uFade = 255;
    bool bHole = false;      // nine-grid without its middle
    bool bTiledX = false;
    bool bTiledY = false;
};

} // namespace DuiLib
