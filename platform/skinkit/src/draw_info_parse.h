#pragma once
// The image description syntax: a plain file name, or blank-separated key='value' pairs.
#include <string_view>

#include "skinkit/image.h"

namespace skinkit {

// Applies the keys of `text` over `info` (a modifier overrides the description this way).
// Unknown keys are ignored; parsing stops at the first malformed pair, keeping what came before.
void ApplyImageDescription(std::wstring_view text, DuiLib::TDrawInfo& info);

} // namespace skinkit
