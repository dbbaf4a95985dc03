// CrashSender against the stand-in web service's crash endpoint: sent only when the user agrees,
// only the crashed process's files, and the zip kept whenever it was not sent.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <set>

#include "LauncherProcess.h"
#include "ZipRead.h"
#include "service_fixture.h"
#include "x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {
namespace fs = std::filesystem;
using launcher_test::Outcome;
using launcher_test::ProgramFolder;

struct Stored {
    std::string field;
    std::string body;
};

class CrashSenderTest : public webservice_test::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        m_report = m_folder.temp() / "CrashRpt" / "Veltrano_4242";
        const fs::path log = m_folder.logFolder();
        m_folder.WriteFile(log / "Korvane.2026-01-01_00.4242.4242.data", "main thread\r\n");
        m_folder.WriteFile(log / "Korvane.2026-01-01_01.4242.4250.data", "worker\r\n");
        m_folder.WriteFile(log / "Korvane.2026-01-01_00.99999.99999.data", "another process\r\n");
        m_folder.WriteFile(log / "Korvane.2026-01-01_00.14242.1.data", "another process\r\n");
        m_folder.WriteFile(m_report / "report.ini",
                           "app=Veltrano\nurl=" + WebUrl("/wsYantrel.asmx/CrashRpt") +
                               "\npid=4242\nflags=4202495\n");
        m_folder.WriteFile(m_report / "files.txt", "7\tLog File\t" + (log / "*.4242.*.data").string() + "\n");
        m_folder.WriteFile(m_report / "screenshots.txt", "26\t10\n1\t95\n");
        m_folder.WriteFile(m_report / "crash.txt", "LXDMP 1\npid 4242\n[end]\n");
    }

    Outcome Send(const std::vector<std::string>& args) {
        std::vector<std::string> all{m_report.string(), "4242"};
        all.insert(all.end(), args.begin(), args.end());
        return m_folder.Start(all, fs::path(PROGRAM_DIR) / "CrashSender").Finish();
    }

    std::vector<Stored> StoredReports() {
        StopService();
        std::vector<Stored> reports;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(DatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT field_name, body FROM crash_reports", -1, &stmt, nullptr),
                  SQLITE_OK);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            reports.push_back({reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                               std::string(static_cast<const char*>(sqlite3_column_blob(stmt, 1)),
                                           static_cast<size_t>(sqlite3_column_bytes(stmt, 1)))});
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return reports;
    }

    fs::path Zip() const { return m_folder.temp() / "CrashRpt" / "Veltrano_4242.zip"; }

    ProgramFolder m_folder{""};
    fs::path m_report;
};

struct ChoiceCase {
    const char* name;
    std::vector<std::string> args;
    const char* env; // null: none
    bool sent;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class CrashSenderChoiceTest : public CrashSenderTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(CrashSenderChoiceTest, SendsOnlyWhenTheUserAgrees) {
    const ChoiceCase& c = GetParam();
    if (c.env) m_folder.SetEnv(c.env);
    Outcome outcome = Send(c.args);
    ASSERT_TRUE(outcome.exited) << outcome.output;
    EXPECT_EQ(outcome.status, c.sent ? 0 : 1) << outcome.output;
    const std::vector<Stored> reports = StoredReports();
    ASSERT_EQ(reports.size(), c.sent ? 1u : 0u) << outcome.output;
    EXPECT_EQ(fs::exists(Zip()), !c.sent);
    const auto entries =
        c.sent ? launcher_test::ReadZipBytes(reports[0].body) : launcher_test::ReadZip(Zip().string());
    if (c.sent) {
        EXPECT_EQ(reports[0].field, "crashrpt");
    }
    std::set<std::string> names;
    for (const auto& [name, bytes] : entries)
        names.insert(name);
    const std::set<std::string> expected{"crash.txt", "manifest.txt",
                                         "files/Korvane.2026-01-01_00.4242.4242.data",
                                         "files/Korvane.2026-01-01_01.4242.4250.data"};
    EXPECT_EQ(names, expected);
    ASSERT_TRUE(entries.count("manifest.txt"));
    EXPECT_NE(entries.at("manifest.txt").find("screenshots: none (no display)"), std::string::npos);
    EXPECT_EQ(entries.count("crash.txt") ? entries.at("crash.txt") : "", "LXDMP 1\npid 4242\n[end]\n");
}

INSTANTIATE_TEST_SUITE_P(
    Choices, CrashSenderChoiceTest,
    testing::Values(ChoiceCase{"CommandLineSend", {"--send"}, nullptr, true},
                    ChoiceCase{"CommandLineRefuses", {"--no-send"}, "WIN32_CRASH_SEND=yes", false},
                    ChoiceCase{"EnvironmentSend", {}, "WIN32_CRASH_SEND=yes", true},
                    ChoiceCase{"EnvironmentRefuses", {}, "WIN32_CRASH_SEND=no", false},
                    ChoiceCase{"NoDisplayNoChoice", {}, nullptr, false}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(CrashSenderTest, ZipIsKeptWhenTheServiceIsDown) {
    StopService();
    Outcome outcome = Send({"--send"});
    ASSERT_TRUE(outcome.exited) << outcome.output;
    EXPECT_EQ(outcome.status, 2) << outcome.output;
    EXPECT_NE(outcome.output.find("CrashSender: sending failed"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("the report is kept at " + Zip().string()), std::string::npos)
        << outcome.output;
    EXPECT_TRUE(launcher_test::ReadZip(Zip().string()).count("crash.txt"));
}

// A window as another program would make it, with the process id the window manager reads.
Window MakeWindow(Display* display, unsigned long pid, int width, int height) {
    Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, width, height, 0, 0, 0xFF0000);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    XChangeProperty(display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    XMapWindow(display, window);
    return window;
}

struct Picture {
    int width = 0, height = 0;
};

Picture PictureOf(const std::string& bytes) {
    Picture p;
    int channels = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                               &p.width, &p.height, &channels))
        p = {};
    return p;
}

TEST_F(CrashSenderTest, OnADisplayThePicturesAreOfTheProcesssWindowsOnly) {
    skintest::PrivateXServer server;
    std::string error;
    ASSERT_TRUE(server.Start(640, 480, &error)) << error;
    Display* display = XOpenDisplay(server.Display().c_str());
    ASSERT_TRUE(display);
    MakeWindow(display, 4242, 200, 100);
    MakeWindow(display, 99999, 300, 150);
    XSync(display, False);
    m_folder.SetEnv("DISPLAY=" + server.Display());

    Outcome outcome = Send({"--no-send"});
    XCloseDisplay(display);
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    const auto entries = launcher_test::ReadZip(Zip().string());
    ASSERT_TRUE(entries.count("manifest.txt")) << outcome.output;
    EXPECT_NE(entries.at("manifest.txt").find("screenshots: 2 of 1 window(s) of the process"),
              std::string::npos)
        << entries.at("manifest.txt");
    // Each window of the process as a JPEG, and the main window (the largest) as PNG.
    ASSERT_TRUE(entries.count("screenshots/screenshot1.jpg"));
    ASSERT_TRUE(entries.count("screenshots/screenshot2.png"));
    const std::string& jpeg = entries.at("screenshots/screenshot1.jpg");
    EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    for (const char* name : {"screenshots/screenshot1.jpg", "screenshots/screenshot2.png"}) {
        const Picture picture = PictureOf(entries.at(name));
        EXPECT_EQ(picture.width, 200) << name;
        EXPECT_EQ(picture.height, 100) << name;
    }
    int pictures = 0;
    for (const auto& [name, bytes] : entries)
        pictures += name.rfind("screenshots/", 0) == 0;
    EXPECT_EQ(pictures, 2);
}

TEST_F(CrashSenderTest, FolderOfAnotherProcessIsRefused) {
    std::vector<std::string> all{m_report.string(), "4243", "--send"};
    Outcome outcome = m_folder.Start(all, fs::path(PROGRAM_DIR) / "CrashSender").Finish();
    EXPECT_EQ(outcome.status, 65) << outcome.output;
    EXPECT_TRUE(StoredReports().empty());
    EXPECT_FALSE(fs::exists(Zip()));
}

} // namespace
