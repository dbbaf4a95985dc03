#pragma once
// Process-wide cache of decoded pictures by (entry name, mask): a picture is decoded once however
// many controls and windows draw it. Dropped when the skin source changes.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "skinkit/image.h"

namespace skinkit {

// The cached picture, decoding it on first use; null when the file is missing or undecodable.
const DuiLib::TImageInfo* GetCachedImage(std::wstring_view name, DWORD mask);

// Starts decoding the pictures (entry name, mask) that are not cached yet on a few threads of their
// own; GetCachedImage waits for a picture still being decoded. Reading the entries happens here.
void PrefetchImages(const std::vector<std::pair<std::wstring, DWORD>>& wanted);

} // namespace skinkit
