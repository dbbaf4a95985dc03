#pragma once
// What the window tests of the standard archives share: opening an archive of the program folder, a
// test name per archive, and writing a window's picture when KORVANE_RENDER_DIR names a folder.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include <skinkit/offscreen_host.h>
#include <skinkit/paint_manager.h>

#include "keymap/ControlRegistry.h"
#include "win32/text.h"

namespace skin_test {

inline bool OpenArchive(const char* archive) {
    const std::wstring folder = platform::win32::Utf8ToWide(PROGRAM_DIR) + L"/";
    DuiLib::CPaintManagerUI::SetResourceType(2);
    DuiLib::CPaintManagerUI::SetResourcePath(folder.c_str());
    if (!DuiLib::CPaintManagerUI::SetResourceZip(platform::win32::Utf8ToWide(archive).c_str())) return false;
    RegisterCustomControls();
    return true;
}

// "skin_Modern_Dark" for "skin_Modern_Dark.dll".
inline std::string ArchiveStem(const std::string& archive) {
    std::string stem = archive.substr(0, archive.find('.'));
    for (char& c : stem)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return stem;
}

inline void Render(DuiLib::COffscreenHost& host, HWND hwnd, const char* archive, const std::string& what) {
    const char* dir = std::getenv("KORVANE_RENDER_DIR");
    if (!dir) return;
    host.PumpUntilIdle();
    EXPECT_TRUE(host.WritePng(hwnd, std::string(dir) + "/" + ArchiveStem(archive) + "_" + what + ".png"));
}

struct ArchiveName {
    template <class Info> std::string operator()(const Info& info) const { return ArchiveStem(info.param); }
};

} // namespace skin_test
