#include "image_cache.h"

#include <algorithm>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "entry_name.h"
#include "image_decode.h"
#include "resource_store.h"

namespace skinkit {
namespace {

using Key = std::pair<std::string, DWORD>;

// Pictures one thread decodes, in order; `done` is ready when every output is set.
struct Batch {
    std::vector<std::pair<Key, std::vector<uint8_t>>> inputs;
    std::vector<std::unique_ptr<DuiLib::TImageInfo>> outputs;
    std::future<void> done;
    size_t bytes = 0;
};

struct Cache {
    uint64_t generation = 0;
    // Missing pictures are remembered as null, so a skin without them is not read again at each paint.
    std::map<Key, std::unique_ptr<DuiLib::TImageInfo>> images;
    std::map<Key, std::shared_ptr<Batch>> pending;

    // Waits for the batch and moves its pictures into the cache.
    void Settle(std::shared_ptr<Batch> batch) { // a copy: erasing the pending entries frees theirs
        batch->done.wait();
        for (size_t i = 0; i < batch->inputs.size(); ++i) {
            images.emplace(batch->inputs[i].first, std::move(batch->outputs[i]));
            pending.erase(batch->inputs[i].first);
        }
    }
    void SettleAll() {
        while (!pending.empty()) Settle(pending.begin()->second);
    }
    ~Cache() { SettleAll(); }
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// The cache for the current skin source: a change of source drops the pictures of the old one.
Cache& CurrentCache() {
    ResourceStore& store = ResourceStore::Get();
    Cache& cache = TheCache();
    if (cache.generation != store.Generation()) {
        cache.SettleAll();
        cache.images.clear();
        cache.generation = store.Generation();
    }
    return cache;
}

} // namespace

const DuiLib::TImageInfo* GetCachedImage(std::wstring_view name, DWORD mask) {
    Cache& cache = CurrentCache();
    Key key{NormaliseEntryName(name), mask};
    if (key.first.empty()) return nullptr;
    if (auto waiting = cache.pending.find(key); waiting != cache.pending.end()) cache.Settle(waiting->second);
    auto found = cache.images.find(key);
    if (found != cache.images.end()) return found->second.get();
    std::unique_ptr<DuiLib::TImageInfo> image;
    if (auto bytes = ResourceStore::Get().Read(name)) image = DecodeImage(*bytes, mask);
    const DuiLib::TImageInfo* result = image.get();
    cache.images.emplace(std::move(key), std::move(image));
    return result;
}

void PrefetchImages(const std::vector<std::pair<std::wstring, DWORD>>& wanted) {
    Cache& cache = CurrentCache();
    std::vector<std::pair<Key, std::vector<uint8_t>>> inputs;
    for (const auto& [name, mask] : wanted) {
        Key key{NormaliseEntryName(name), mask};
        if (key.first.empty() || cache.images.count(key) || cache.pending.count(key)) continue;
        if (std::any_of(inputs.begin(), inputs.end(), [&](const auto& input) { return input.first == key; }))
            continue;
        auto bytes = ResourceStore::Get().Read(name);
        if (!bytes) {
            cache.images.emplace(std::move(key), nullptr);
            continue;
        }
        inputs.emplace_back(std::move(key), std::move(*bytes));
    }
    if (inputs.empty()) return;
    // Largest first, each to the least loaded thread: one large picture does not wait behind small ones.
    std::sort(inputs.begin(), inputs.end(),
              [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
    const size_t threads =
        std::min<size_t>({inputs.size(), 4, std::max(1u, std::thread::hardware_concurrency())});
    std::vector<std::shared_ptr<Batch>> batches;
    for (size_t i = 0; i < threads; ++i) batches.push_back(std::make_shared<Batch>());
    for (auto& input : inputs) {
        Batch& least = **std::min_element(batches.begin(), batches.end(),
                                          [](const auto& a, const auto& b) { return a->bytes < b->bytes; });
        least.bytes += input.second.size();
        least.inputs.push_back(std::move(input));
    }
    for (const std::shared_ptr<Batch>& batch : batches) {
        batch->outputs.resize(batch->inputs.size());
        Batch* work = batch.get(); // the cache keeps the batch until it is settled
        batch->done = std::async(std::launch::async, [work] {
            for (size_t i = 0; i < work->inputs.size(); ++i)
                work->outputs[i] = DecodeImage(work->inputs[i].second, work->inputs[i].first.second);
        });
        for (const auto& input : batch->inputs) cache.pending.emplace(input.first, batch);
    }
}

} // namespace skinkit
