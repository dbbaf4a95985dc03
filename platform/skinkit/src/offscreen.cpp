#include "skinkit/offscreen.h"

namespace DuiLib {

void RenderOffscreen(CPaintManagerUI& pm, platform::gdi::ImageDC& canvas) {
    canvas.Clear(0);
    const SIZE client{canvas.width(), canvas.height()};
    pm.Render(canvas.dc(), client, RECT{0, 0, client.cx, client.cy});
    cairo_surface_flush(canvas.surface());
}

bool RenderToPng(CPaintManagerUI& pm, SIZE client, const std::string& path) {
    if (client.cx <= 0 || client.cy <= 0) client = pm.GetInitSize();
    if (client.cx <= 0 || client.cy <= 0) return false;
    platform::gdi::ImageDC canvas(client.cx, client.cy);
    RenderOffscreen(pm, canvas);
    return canvas.WritePng(path);
}

} // namespace DuiLib
