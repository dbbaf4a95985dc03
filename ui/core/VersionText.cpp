#include "core/VersionText.h"

#include <skinkit/resources.h>

namespace {

std::wstring LanguageText(const wchar_t* id) {
    return DuiLib::CResourceManager::GetInstance()->GetText(id).GetData();
}

} // namespace

std::wstring FirmwareVersionText(const std::wstring& version) {
    return version.empty() ? LanguageText(L"unknown_text") : L"v" + version;
}

std::wstring CurrentVersionText(const std::wstring& version) {
    return LanguageText(L"current_version_text") + L" " + FirmwareVersionText(version);
}
