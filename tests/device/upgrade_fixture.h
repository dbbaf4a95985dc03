#pragma once
// What the upgrade tests share: a window of the test thread that keeps every upgrade message (the text
// of a failure copied while it is handled), the program folder with the libraries and the burn tool
// the steps load from it, and files to upgrade with.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "ProgramFolder.h"
#include "WindowMessages.h"
#include "vendorupgrade/UfwImage.h"
#include "test_window.h"

namespace upgrade_test {

using Bytes = std::vector<uint8_t>;

// Long enough that only a fault makes a test wait for it.
constexpr int kPatienceMs = 30000;

struct UpgradeMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::wstring text;  // WM_UPGRADE_FAIL: its text; "(none)" for a null one
    bool operator==(const UpgradeMessage&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const UpgradeMessage& m) {
    out << "{0x" << std::hex << m.message << std::dec << ", " << m.wParam << ", 0x" << std::hex << m.lParam
        << std::dec << ", \"";
    for (wchar_t c : m.text) out << char(c);
    return out << "\"}";
}

inline uint32_t Crc32(const Bytes& bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

inline Bytes Pattern(size_t size, uint32_t seed) {
    Bytes bytes(size);
    for (uint8_t& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = uint8_t(seed >> 16);
    }
    return bytes;
}

// Links a built file into the program folder under its name there, replacing what was there.
// The UFW image the simulated Vandrel's upgrade disk accepts, around a payload.
inline Bytes VandrelUfwImage(const Bytes& payload) {
    vendorupgrade::UfwImage image;
    image.productCode = "WQZ8";
    image.pid = "4C4A2342";
    image.accepted = {"WQZ8"};
    image.payload = payload;
    Bytes ufw;
    EXPECT_TRUE(vendorupgrade::BuildUfwImage(image, ufw));
    return ufw;
}

inline void LinkIntoProgramFolder(const std::filesystem::path& target, const std::filesystem::path& name) {
    const std::filesystem::path link = common_test::ProgramFolder() / name;
    std::filesystem::create_directories(link.parent_path());
    std::error_code ec;
    std::filesystem::remove(link, ec);
    std::filesystem::create_symlink(target, link);
}

inline void RemoveFromProgramFolder(const std::filesystem::path& name) {
    std::error_code ec;
    std::filesystem::remove(common_test::ProgramFolder() / name, ec);
}

class MessageWindow {
public:
    HWND hwnd() const { return m_window.hwnd(); }
    const std::vector<UpgradeMessage>& Messages() const { return m_messages; }
    // How often the window was told that the device went.
    size_t Pulls() const { return m_pulls; }
    void Clear() {
        m_messages.clear();
        m_pulls = 0;
    }

    // Pumps until the predicate holds for the messages so far; false on running out of patience.
    bool PumpUntil(const std::function<bool(const std::vector<UpgradeMessage>&)>& done, int ms = kPatienceMs) {
        return testwin::PumpUntil([&] { return done(m_messages); }, ms);
    }
    // Until the upgrade ended with success or failure.
    bool PumpUntilEnd(int ms = kPatienceMs) {
        return PumpUntil([](const auto& all) { return Count(all, WM_UPGRADE_SUCCESS) + Count(all, WM_UPGRADE_FAIL) > 0; },
                         ms);
    }

    static size_t Count(const std::vector<UpgradeMessage>& all, UINT message) {
        return size_t(std::count_if(all.begin(), all.end(), [&](const UpgradeMessage& m) { return m.message == message; }));
    }
    std::vector<int> Progress() const {
        std::vector<int> values;
        for (const UpgradeMessage& m : m_messages)
            if (m.message == WM_UPGRADE_PROGRESS) values.push_back(int(m.wParam));
        return values;
    }
    std::vector<UpgradeMessage> Failures() const {
        std::vector<UpgradeMessage> found;
        for (const UpgradeMessage& m : m_messages)
            if (m.message == WM_UPGRADE_FAIL) found.push_back(m);
        return found;
    }

private:
    std::vector<UpgradeMessage> m_messages;
    size_t m_pulls = 0;
    testwin::Window m_window{[this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_PULLDEVICE) ++m_pulls;
        if (message < WM_UPGRADE_START || message > WM_UPGRADE_FAIL) return std::nullopt;
        UpgradeMessage m{message, wParam, lParam, {}};
        if (message == WM_UPGRADE_FAIL) {
            m.text = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"(none)";
            m.lParam = 0;
        }
        m_messages.push_back(std::move(m));
        return 0;
    }};
};

// A file of the bytes in the temporary folder, and its upgrade entry.
inline std::filesystem::path WriteFile(const std::string& name, const Bytes& bytes) {
    const std::filesystem::path path = common_test::TempFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

} // namespace upgrade_test
