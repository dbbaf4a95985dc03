#pragma once
// libTarnox's manager with a test window that records WM_PLUGDEVICE and WM_PULLDEVICE, beside a
// umockdev test bed for simulated controllers and upgrade disks. The vendor libraries are linked into
// the program folder, where the device library loads them from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <windows.h>

#include "ProgramFolder.h"
#include "TarnoxLibrary.h"
#include "WindowMessages.h"
#include "simcontroller/Testbed.h"
#include "test_window.h"

namespace arrival_test {

struct Announcement {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class ArrivalFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(simcontroller::Testbed::PreloadActive()) << "run with LD_PRELOAD=libumockdev-preload.so.0";
        ASSERT_TRUE(m_library.Bound()) << GetLastError();
        ASSERT_NE(m_window.hwnd(), nullptr);
        LinkIntoProgramFolder(FIRST_VENDOR_LIBRARY);
        LinkIntoProgramFolder(SECOND_VENDOR_LIBRARY);
        SetEdition(std::nullopt);
        GetLogicalDrives(); // the drive table forgets the disks of earlier tests
    }
    void TearDown() override { DestroyManager(); }

    void CreateManager() {
        m_searchEndsBefore = SearchEnds();
        m_manager = m_library.Create(m_window);
        ASSERT_NE(m_manager, nullptr);
    }
    // Waits until the start-up search of the manager made last is over, pumping this thread (the
    // search's announcements wait for it) unless told not to; the id of the detector thread that ran
    // it, 0 when it did not end in time.
    DWORD WaitForStartupSearch(bool pump = true, int ms = 30000) {
        DWORD detector = 0;
        auto ended = [&] {
            for (const auto& [tid, count] : SearchEnds()) {
                auto before = m_searchEndsBefore.find(tid);
                if (count > (before == m_searchEndsBefore.end() ? 0 : before->second)) detector = tid;
            }
            return detector != 0;
        };
        if (pump) {
            testwin::PumpUntil(ended, ms);
            return detector;
        }
        for (int waited = 0; !ended() && waited < ms; waited += 10)
            Sleep(10);
        return detector;
    }
    static size_t CountInLogs(const std::string& text) { return common_test::CountInLogs(text); }
    // The line the detector thread logs when the start-up search is over.
    static constexpr const char* kSearchEnded = "start-up search ended";
    void DestroyManager() {
        if (m_manager) m_library.Destroy(m_manager);
        m_manager = nullptr;
    }

    // Writes Skin.ini beside the program, or removes it.
    static void SetEdition(std::optional<int> edition) {
        const auto path = common_test::ProgramFolder() / "Skin.ini";
        if (!edition) {
            std::filesystem::remove(path);
            return;
        }
        std::ofstream(path, std::ios::trunc) << "[General]\nSkin=" << *edition << "\n";
    }

    // Pumps the test thread (the manager's sends wait for it) until `count` announcements arrived.
    bool WaitForAnnouncements(size_t count, int ms = 20000) {
        return testwin::PumpUntil([&] { return Announcements().size() >= count; }, ms);
    }
    // Pumps for a while, so that an announcement too many has time to arrive.
    void PumpFor(int ms) {
        testwin::PumpUntil([] { return false; }, ms);
    }

    std::vector<Announcement> Announcements() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_announcements;
    }
    size_t CountOf(UINT message) {
        size_t n = 0;
        for (const Announcement& a : Announcements()) n += a.message == message;
        return n;
    }

    static void LinkIntoProgramFolder(const char* built) {
        const std::filesystem::path source(built);
        const auto link = common_test::ProgramFolder() / source.filename();
        if (!std::filesystem::exists(std::filesystem::symlink_status(link))) std::filesystem::create_symlink(source, link);
    }

    // Every log file of the program folder by the id of the thread that wrote it (one thread may have
    // several: one per hour), its bytes joined.
    static std::map<DWORD, std::string> Logs() {
        std::map<DWORD, std::string> logs;
        std::error_code ec;
        for (const auto& entry :
             std::filesystem::directory_iterator(common_test::ProgramFolder() / "Log", ec)) {
            // "<name>.<hour>.<pid>.<tid>.data"
            const std::string name = entry.path().stem().string();
            const size_t dot = name.rfind('.');
            if (dot == std::string::npos) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            logs[DWORD(std::strtoul(name.c_str() + dot + 1, nullptr, 10))] +=
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return logs;
    }
    static size_t CountIn(const std::string& log, const std::string& text) {
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
            ++n;
        return n;
    }
    static std::map<DWORD, size_t> SearchEnds() {
        std::map<DWORD, size_t> ends;
        for (const auto& [tid, log] : Logs())
            if (size_t n = CountIn(log, kSearchEnded)) ends[tid] = n;
        return ends;
    }

    std::map<DWORD, size_t> m_searchEndsBefore;
    device_test::TarnoxLibrary m_library;
    std::mutex m_lock;
    std::vector<Announcement> m_announcements;
    testwin::Window m_window{[this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg != WM_PLUGDEVICE && msg != WM_PULLDEVICE) return std::nullopt;
        std::lock_guard<std::mutex> guard(m_lock);
        m_announcements.push_back({msg, wParam, lParam});
        return 0;
    }};
    // Declared after the window: devices and manager go first.
    simcontroller::Testbed m_testbed;
    IDevice* m_manager = nullptr;
};

} // namespace arrival_test
