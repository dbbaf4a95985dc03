#pragma once
// Process-wide cache of decoded pictures by (entry name, mask): a picture is decoded once however
// many controls and windows draw it. Dropped when the skin source changes.
#include <string_view>

#include "skinkit/image.h"

namespace skinkit {

// The cached picture, decoding it on first use; null when the file is missing or undecodable.
const DuiLib::TImageInfo* GetCachedImage(std::wstring_view name, DWORD mask);

} // namespace skinkit
