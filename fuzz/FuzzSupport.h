#pragma once
// What the harnesses share: a private program folder for the process, and a reader that takes the
// fuzzer's bytes apart into choices and payloads.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace fuzz {

// A fresh folder that the process takes as its program folder (the logs go under it), made on first
// use; harnesses write their scratch files here too.
const std::filesystem::path& ScratchFolder();

// Writes `bytes` to a file of that name in the scratch folder and returns its path.
std::filesystem::path WriteScratchFile(const std::string& name, std::span<const uint8_t> bytes);

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_bytes(data, size) {}

    // The next byte, 0 once the input is used up.
    uint8_t Byte() {
        if (m_bytes.empty()) return 0;
        const uint8_t b = m_bytes.front();
        m_bytes = m_bytes.subspan(1);
        return b;
    }
    // The next 16-bit little-endian number.
    uint16_t Word() {
        const uint16_t low = Byte();
        return static_cast<uint16_t>(low | (Byte() << 8));
    }
    // Up to `count` of the next bytes.
    std::span<const uint8_t> Take(size_t count) {
        const std::span<const uint8_t> taken = m_bytes.first(std::min(count, m_bytes.size()));
        m_bytes = m_bytes.subspan(taken.size());
        return taken;
    }
    std::span<const uint8_t> Rest() { return Take(m_bytes.size()); }
    std::vector<uint8_t> RestVector() {
        const auto rest = Rest();
        return std::vector<uint8_t>(rest.begin(), rest.end());
    }
    std::string RestString() {
        const auto rest = Rest();
        return std::string(rest.begin(), rest.end());
    }
    bool Empty() const { return m_bytes.empty(); }

private:
    std::span<const uint8_t> m_bytes;
};

} // namespace fuzz
