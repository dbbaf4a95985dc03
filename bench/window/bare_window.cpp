// The baseline of the start-up figure: a bare SDL + cairo + pango program that opens a 1280×720 window
// in the middle of the screen, paints one frame (a caption band with a title laid out by pango, a page
// and a PNG picture read from the file named by its argument) and then waits to be ended.
#include <SDL2/SDL.h>
#include <cairo.h>
#include <pango/pangocairo.h>

int main(int argc, char** argv) {
    // A plain software surface behind the window, as the kit's host has: no GL renderer is loaded.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
    if (!window) return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return 1;
    cairo_surface_t* target = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(surface->pixels), CAIRO_FORMAT_RGB24, surface->w, surface->h, surface->pitch);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0xF4 / 255.0, 0xF6 / 255.0, 0xF8 / 255.0);
    cairo_rectangle(cr, 0, 0, 1280, 56);
    cairo_fill(cr);

    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Sans 14");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "Korvane", -1);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, 72, 16);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);

    cairo_surface_t* picture = argc > 1 ? cairo_image_surface_create_from_png(argv[1]) : nullptr;
    if (!picture || cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) return 1;
    cairo_set_source_surface(cr, picture, 16, 4);
    cairo_paint(cr);
    cairo_surface_destroy(picture);

    cairo_surface_flush(target);
    SDL_UpdateWindowSurface(window);
    SDL_Event event;
    while (SDL_WaitEvent(&event))
        if (event.type == SDL_QUIT) break;
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
