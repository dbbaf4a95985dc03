// The burn tool's standard output: any text read for success, errors, the error detail and progress.
#include <cstdint>
#include <string>

#include "upgrade/BurnToolOutput.h"
#include "win32/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring output =
        platform::win32::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
    burntool::Succeeded(output);
    burntool::ReportsError(output);
    burntool::ErrorDetail(output);
    burntool::Progress(output);
    return 0;
}
