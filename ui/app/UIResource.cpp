#include "app/UIResource.h"

#include <skinkit/paint_manager.h>

#include "Log.h"
#include "StaticPubFunc.h"
#include "app/SkinSelection.h"
#include "keymap/ControlRegistry.h"

namespace {
constexpr int kZipResources = 2;
} // namespace

void InitUIResource() {
    const std::wstring folder = CStaticPubFunc::GetExeDirectory();
    const stSkinChoice choice = ReadSkinChoice(folder);

    DuiLib::CPaintManagerUI::SetResourceType(kZipResources);
    // The program folder, not the current directory: the archive is found wherever the program starts.
    DuiLib::CPaintManagerUI::SetResourcePath(folder.c_str());
    if (const wchar_t* archive = SkinArchiveFor(choice)) {
        if (!DuiLib::CPaintManagerUI::SetResourceZip(archive, true, nullptr))
            LogPrintfW(L"skin archive %s cannot be opened", archive);
    } else {
        LogPrintfA("no skin archive for UIType(%d), Skin(%d), ThemeMode(%d)", choice.nUIType, choice.nSkin,
                   choice.nThemeMode);
    }
    RegisterCustomControls();
}
