#pragma once
// What a window's shown controls draw (boxes, texts, pictures at their places), read from its control
// tree, and the same drawn by bare cairo + pango: the baseline of the figures that paint a window.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace benchmark {
class State;
}
namespace DuiLib {
class CControlUI;
}

namespace bench_support {

struct Drawn {
    std::vector<std::pair<RECT, DWORD>> boxes; // filled area and its colour (0: an outline only)
    std::vector<std::pair<RECT, std::string>> texts;
    std::vector<RECT> pictures;
};

// Adds the shown controls under `control` (itself included). Only virtual calls and the controls' own
// fields are used: the tree may belong to another module's copy of the kit. The texts are the shown
// ones as this module's kit resolves them.
void Collect(DuiLib::CControlUI* control, Drawn& drawn);

// The counts as the figure's counters. A figure and its baseline both carry them: the reports of
// interleaved repetitions must all have the same ones.
void CountDrawn(benchmark::State& state, const Drawn& drawn);

// Bare cairo + pango drawing of `drawn` on a 1280×720 image: rectangles filled (or outlined), the texts
// laid out by pango in their boxes' width on every frame, and a picture already at each picture box's
// size. Made once; Draw() is one frame.
class BareCanvas {
public:
    explicit BareCanvas(const Drawn& drawn);
    ~BareCanvas();
    BareCanvas(const BareCanvas&) = delete;
    BareCanvas& operator=(const BareCanvas&) = delete;
    void Draw();

private:
    const Drawn& m_drawn;
    struct Surfaces;
    Surfaces* m_surfaces;
};

} // namespace bench_support
