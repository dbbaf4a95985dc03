// Skin layouts: any text built into a control tree for a paint manager, laid out and painted offscreen.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "skinkit/skinkit.h"
#include "win32/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ScratchFolder();
    // Text that does not start with '<' is taken for a skin file name, which no skin holds here.
    const std::wstring xml =
        platform::win32::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
    DuiLib::CPaintManagerUI pm;
    DuiLib::CDialogBuilder builder;
    DuiLib::CControlUI* root = builder.Create(xml.c_str(), nullptr, nullptr, &pm);
    if (root && !pm.AttachRoot(root))
        delete root;
    else if (root) {
        platform::gdi::ImageDC canvas(64, 48);
        DuiLib::RenderOffscreen(pm, canvas);
    }
    return 0;
}
