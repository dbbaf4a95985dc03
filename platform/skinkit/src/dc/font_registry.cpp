#include "skinkit/font_registry.h"

#include <fontconfig/fontconfig.h>
// fcfreetype.h needs fontconfig.h first.
#include <fontconfig/fcfreetype.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

#include "win32/errors.h"
#include "win32/text.h"

namespace platform::gdi {
namespace {

// The private copies live in one folder of our own (mode 0700), removed when the process ends.
class PrivateFontFolder {
public:
    ~PrivateFontFolder() {
        if (!m_path.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_path, ec);
        }
    }
    const std::filesystem::path& Path() {
        if (m_path.empty()) {
            std::error_code ec;
            std::filesystem::path base = std::filesystem::temp_directory_path(ec);
            if (ec) base = "/tmp";
            std::string pattern = (base / "skinkit-fonts-XXXXXX").string();
            if (mkdtemp(pattern.data())) m_path = pattern;
        }
        return m_path;
    }
    int NextIndex() { return m_count++; }

private:
    std::filesystem::path m_path;
    int m_count = 0;
};

std::mutex g_lock;
PrivateFontFolder g_folder;

} // namespace

bool AddPrivateFontData(const void* data, size_t size, std::wstring* family) {
    if (!data || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::lock_guard<std::mutex> hold(g_lock);
    const std::filesystem::path& folder = g_folder.Path();
    if (folder.empty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    const std::filesystem::path file = folder / ("font" + std::to_string(g_folder.NextIndex()));
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
    }
    const FcChar8* name = reinterpret_cast<const FcChar8*>(file.c_str());
    int faces = 0;
    FcPattern* pattern = FcFreeTypeQuery(name, 0, nullptr, &faces);
    if (!pattern) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    FcChar8* familyName = nullptr;
    std::wstring found;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &familyName) == FcResultMatch && familyName)
        found = platform::win32::Utf8ToWide(reinterpret_cast<const char*>(familyName));
    FcPatternDestroy(pattern);
    if (!FcConfigAppFontAddFile(FcConfigGetCurrent(), name)) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Pango caches fontconfig's answers per font map; tell the thread's map that the set changed.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
    if (family) *family = found;
    return true;
}

} // namespace platform::gdi
