#include "image_cache.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "entry_name.h"
#include "image_decode.h"
#include "resource_store.h"

namespace skinkit {
namespace {

struct Cache {
    uint64_t generation = 0;
    // Missing pictures are remembered as null, so a skin without them is not read again at each paint.
    std::map<std::pair<std::string, DWORD>, std::unique_ptr<DuiLib::TImageInfo>> images;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

} // namespace

const DuiLib::TImageInfo* GetCachedImage(std::wstring_view name, DWORD mask) {
    ResourceStore& store = ResourceStore::Get();
    Cache& cache = TheCache();
    if (cache.generation != store.Generation()) {
        cache.images.clear();
        cache.generation = store.Generation();
    }
    std::pair<std::string, DWORD> key{NormaliseEntryName(name), mask};
    if (key.first.empty()) return nullptr;
    auto found = cache.images.find(key);
    if (found != cache.images.end()) return found->second.get();
    std::unique_ptr<DuiLib::TImageInfo> image;
    if (auto bytes = store.Read(name)) image = DecodeImage(*bytes, mask);
    const DuiLib::TImageInfo* result = image.get();
    cache.images.emplace(std::move(key), std::move(image));
    return result;
}

} // namespace skinkit
