#pragma once
// Private fonts: font files the program brings (skin archives, GDI+ memory fonts) made usable by family
// name for the rest of the process, through fontconfig's application font set.
#include <cstddef>
#include <string>

namespace platform::gdi {

// Registers a TrueType/OpenType file image. On success returns true and, when `family` is given, sets
// it to the font's first family name. Bad data: false, nothing registered.
bool AddPrivateFontData(const void* data, size_t size, std::wstring* family = nullptr);

} // namespace platform::gdi
