#include "skinkit/image.h"

namespace DuiLib {

TImageInfo::~TImageInfo() {
    for (cairo_surface_t* surface : frames) cairo_surface_destroy(surface);
}

} // namespace DuiLib
