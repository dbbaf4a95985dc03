// ShellExecuteW's dispatch, with the desktop opener replaced by a recorder; programs it starts run for
// real and report what they were given.
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gio/gio.h>
#include <windows.h>

#include "TempDir.h"

namespace {

using namespace std::chrono_literals;
using platform::win32::Utf8ToWide;

int Result(HINSTANCE h) { return static_cast<int>(reinterpret_cast<intptr_t>(h)); }

// Records what the desktop opener was asked to open.
class OpenerRecorder {
public:
    explicit OpenerRecorder(bool answer = true) {
        platform::test::SetShellOpener([this, answer](const std::string& target) {
            std::lock_guard g(m_lock);
            m_opened.push_back(target);
            m_changed.notify_all();
            return answer;
        });
    }
    ~OpenerRecorder() { platform::test::SetShellOpener(nullptr); }

    std::vector<std::string> Opened() {
        std::lock_guard g(m_lock);
        return m_opened;
    }
    // For opens that happen on another thread.
    std::vector<std::string> WaitForOne() {
        std::unique_lock l(m_lock);
        m_changed.wait_for(l, 20s, [&] { return !m_opened.empty(); });
        return m_opened;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_opened;
};

std::string ReadWhenThere(const std::filesystem::path& path) {
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ShellExecuteTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "work");
        std::filesystem::create_directories(dir / "sub");
        dir.Write("readme.txt", "text");
        dir.Write("sub/manual.pdf", "%PDF");
        dir.Write("noheader", "just text");
        chmod((dir / "noheader").c_str(), 0755);
        // Reports its folder, its session and its arguments once "go" exists beside it, so that the
        // test sees ShellExecuteW return before the program has done anything.
        const std::string body = "while [ ! -e \"$(dirname \"$0\")/go\" ]; do sleep 0.01; done\n"
                                 "{ pwd; echo \"session $(cut -d' ' -f6 /proc/$$/stat) pid $$\";"
                                 " for a in \"$@\"; do echo \"[$a]\"; done; } > \"$(dirname \"$0\")/report.tmp\"\n"
                                 "mv \"$(dirname \"$0\")/report.tmp\" \"$(dirname \"$0\")/report\"\n";
        dir.Write("tool", "#!/bin/sh\n" + body);
        chmod((dir / "tool").c_str(), 0755);
        dir.Write("Restart.sh", body); // no execute bit, no "#!"
    }

    std::wstring Path(const std::string& name) const { return Utf8ToWide((dir / name).string()); }

    testing_support::TempDir dir;
};

TEST_F(ShellExecuteTest, OpensAddressesFoldersAndFilesWithTheDesktopOpener) {
    struct Case {
        std::wstring file;
        std::wstring folder;
        int result;
        std::string opened; // empty: nothing opened
    };
    const std::string root = dir.str();
    const Case cases[] = {
        {L"https://example.com/manual?lang=en&v=2", L"", 42, "https://example.com/manual?lang=en&v=2"},
        {L"http://127.0.0.1:8080/Support/PC_app/", L"", 42, "http://127.0.0.1:8080/Support/PC_app/"},
        {L"HTTPS://EXAMPLE.COM/", L"", 42, "HTTPS://EXAMPLE.COM/"},
        {L"file:///usr/share/doc/index.html", L"", 42, "file:///usr/share/doc/index.html"},
        {Path("sub"), L"", 42, root + "/sub"},
        {Path("readme.txt"), L"", 42, root + "/readme.txt"},
        {Path("noheader"), L"", 42, root + "/noheader"},                 // execute bit, but no program
        {L"sub\\manual.pdf", Utf8ToWide(root), 42, root + "/sub/manual.pdf"}, // stored form, relative to dir
        {Path("missing.txt"), L"", 2, ""},
        {Path("nofolder/missing.txt"), L"", 3, ""},
        {L"readme.txt", Path("nofolder"), 3, ""},
        {L"", L"", 2, ""},
    };
    for (const auto& c : cases) {
        OpenerRecorder opener;
        int result = Result(ShellExecuteW(nullptr, L"open", c.file.c_str(), nullptr,
                                          c.folder.empty() ? nullptr : c.folder.c_str(), SW_SHOWNORMAL));
        std::string label = platform::win32::WideToUtf8(c.file);
        EXPECT_EQ(result, c.result) << label;
        auto opened = opener.Opened();
        if (c.opened.empty()) {
            EXPECT_TRUE(opened.empty()) << label;
        } else {
            EXPECT_EQ(opened, std::vector<std::string>{c.opened}) << label;
        }
    }
}

TEST_F(ShellExecuteTest, OpenerThatCannotOpenAndUnknownVerbsGive31) {
    OpenerRecorder refusing(false);
    EXPECT_EQ(Result(ShellExecuteW(nullptr, L"open", L"https://example.com/", nullptr, nullptr, SW_SHOW)), 31);
    EXPECT_EQ(Result(ShellExecuteW(nullptr, nullptr, Path("readme.txt").c_str(), nullptr, nullptr, SW_SHOW)), 31);
    EXPECT_EQ(Result(ShellExecuteW(nullptr, L"print", Path("readme.txt").c_str(), nullptr, nullptr, SW_SHOW)), 31);
    EXPECT_EQ(refusing.Opened().size(), 2u); // the print verb never reached the opener
}

TEST_F(ShellExecuteTest, ProgramsStartDirectlyWithTheirArgumentsAndAreNotWaitedFor) {
    struct Case {
        std::string program;
        std::wstring params;
        std::wstring folder;
        std::vector<std::string> args;
        std::string cwd;
    };
    char* here = getcwd(nullptr, 0);
    const std::string current = here;
    std::free(here);
    const Case cases[] = {
        // The restart script's parameters: the quoted program folder and the program name.
        {"Restart.sh", L"\"/opt/k/\" Korvane", L"", {"[/opt/k/]", "[Korvane]"}, current},
        {"tool", L"-o\"/opt/k/\" \"a b\"  x\\\"y", Path("work"), {"[-o/opt/k/]", "[a b]", "[x\"y]"}, dir.str() + "/work"},
        {"tool", L"", L"", {}, current},
    };
    for (const auto& c : cases) {
        OpenerRecorder opener;
        std::filesystem::remove(dir / "go");
        std::filesystem::remove(dir / "report");
        int result = Result(ShellExecuteW(nullptr, L"open", Path(c.program).c_str(), c.params.c_str(),
                                          c.folder.empty() ? nullptr : c.folder.c_str(), SW_HIDE));
        ASSERT_EQ(result, 42) << c.program;
        EXPECT_FALSE(std::filesystem::exists(dir / "report")); // it is still waiting for "go"
        dir.Write("go", "");
        std::istringstream report(ReadWhenThere(dir / "report"));
        std::string cwd, session;
        std::getline(report, cwd);
        std::getline(report, session);
        EXPECT_EQ(cwd, c.cwd) << c.program;
        std::istringstream ids(session);
        std::string word, sid, pid;
        ids >> word >> sid >> word >> pid;
        EXPECT_EQ(sid, pid) << "a new session: " << session;
        std::vector<std::string> args;
        for (std::string line; std::getline(report, line);) args.push_back(line);
        EXPECT_EQ(args, c.args) << c.program;
        EXPECT_TRUE(opener.Opened().empty());
    }
}

// Three sleepers: "BurnTool" and "Other" started by this process, and a "BurnTool" that a child shell
// started, which is not this process's own.
TEST_F(ShellExecuteTest, TaskKillEndsOnlyTheMatchingProgramsThisProcessStarted) {
    std::filesystem::create_symlink("/bin/sleep", dir / "BurnTool");
    std::filesystem::create_symlink("/bin/sleep", dir / "Other");
    auto start = [](const std::wstring& line, PROCESS_INFORMATION& pi) {
        std::vector<wchar_t> buffer(line.begin(), line.end());
        buffer.push_back(0);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        return CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    };
    PROCESS_INFORMATION burn{}, other{}, shell{};
    ASSERT_TRUE(start(Path("BurnTool") + L" 30", burn));
    ASSERT_TRUE(start(Path("Other") + L" 30", other));
    const std::string grandchild = (dir / "grandchild.pid").string();
    ASSERT_TRUE(start(L"sh -c \"'" + Path("BurnTool") + L"' 30 & echo $! > '" + Utf8ToWide(grandchild) +
                          L".tmp'; mv '" + Utf8ToWide(grandchild) + L".tmp' '" + Utf8ToWide(grandchild) + L"'; wait\"",
                      shell));
    pid_t foreign = std::atoi(ReadWhenThere(grandchild).c_str());
    ASSERT_GT(foreign, 0);

    EXPECT_EQ(Result(ShellExecuteW(nullptr, L"open", L"TaskKill.exe", L"-f -im burntool.EXE", nullptr, SW_HIDE)), 42);
    EXPECT_EQ(WaitForSingleObject(burn.hProcess, 20000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(other.hProcess, 0), WAIT_TIMEOUT);
    EXPECT_EQ(kill(foreign, 0), 0) << "a BurnTool this process did not start was ended";
    EXPECT_EQ(Result(ShellExecuteW(nullptr, L"open", L"TaskKill.exe", L"-f -im Nothing.exe", nullptr, SW_HIDE)), 42);

    kill(foreign, SIGKILL);
    for (auto* pi : {&burn, &other, &shell}) {
        TerminateProcess(pi->hProcess, 0);
        WaitForSingleObject(pi->hProcess, 20000);
        CloseHandle(pi->hProcess);
        CloseHandle(pi->hThread);
    }
}

TEST_F(ShellExecuteTest, ExplorerSelectOpensTheFolderWhenNoFileManagerAnswers) {
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::string previous = saved ? saved : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir.str() + "/no-bus").c_str(), 1);
    OpenerRecorder opener;
    const std::wstring params = L"/select," + Path("sub/manual.pdf");
    EXPECT_EQ(Result(ShellExecuteW(nullptr, L"open", L"explorer.exe", params.c_str(), nullptr, SW_SHOWNORMAL)), 42);
    EXPECT_EQ(opener.WaitForOne(), std::vector<std::string>{dir.str() + "/sub"});
    if (saved) {
        setenv("DBUS_SESSION_BUS_ADDRESS", previous.c_str(), 1);
    } else {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

// A file manager of its own on a private session bus: it records the items it is asked to show.
class FakeFileManager {
public:
    explicit FakeFileManager(const std::string& folder) : m_address("unix:path=" + folder + "/bus") {
        std::wstring line = L"dbus-daemon --session --nofork --address=" + Utf8ToWide(m_address);
        std::vector<wchar_t> buffer(line.begin(), line.end());
        buffer.push_back(0);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES; // no handles: its chatter goes to /dev/null
        m_started = CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &m_daemon);
        auto deadline = std::chrono::steady_clock::now() + 20s;
        while (m_started && !std::filesystem::exists(folder + "/bus") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        m_thread = std::thread([this] { Serve(); });
        std::unique_lock l(m_lock);
        m_changed.wait(l, [&] { return m_state != State::Starting; });
    }

    ~FakeFileManager() {
        if (m_loop) {
            g_main_context_invoke(m_context, [](gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); return G_SOURCE_REMOVE; }, m_loop);
        }
        m_thread.join();
        if (m_started) {
            TerminateProcess(m_daemon.hProcess, 0);
            WaitForSingleObject(m_daemon.hProcess, 20000);
            CloseHandle(m_daemon.hProcess);
            CloseHandle(m_daemon.hThread);
        }
    }

    bool Ready() const { return m_state == State::Serving; }
    const std::string& Address() const { return m_address; }

    void Clear() {
        std::lock_guard g(m_lock);
        m_items.clear();
    }

    std::vector<std::string> WaitForItems() {
        std::unique_lock l(m_lock);
        m_changed.wait_for(l, 20s, [&] { return !m_items.empty(); });
        return m_items;
    }

private:
    enum class State { Starting, Serving, Failed };

    void Serve() {
        m_context = g_main_context_new();
        g_main_context_push_thread_default(m_context);
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            m_address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
            "<node><interface name='org.freedesktop.FileManager1'><method name='ShowItems'>"
            "<arg type='as' name='uris' direction='in'/><arg type='s' name='startup' direction='in'/>"
            "</method></interface></node>",
            nullptr);
        static const GDBusInterfaceVTable vtable = {&FakeFileManager::OnCall, nullptr, nullptr, {}};
        bool ok = connection && node &&
                  g_dbus_connection_register_object(connection, "/org/freedesktop/FileManager1", node->interfaces[0],
                                                    &vtable, this, nullptr, nullptr) != 0;
        if (ok) {
            GVariant* reply = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.FileManager1", 4u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            ok = reply != nullptr;
            if (reply) g_variant_unref(reply);
        }
        if (ok) m_loop = g_main_loop_new(m_context, FALSE);
        {
            std::lock_guard g(m_lock);
            m_state = ok ? State::Serving : State::Failed;
            m_changed.notify_all();
        }
        if (ok) {
            g_main_loop_run(m_loop);
            g_main_loop_unref(m_loop);
        }
        if (node) g_dbus_node_info_unref(node);
        if (connection) {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        g_main_context_pop_thread_default(m_context);
        g_main_context_unref(m_context);
    }

    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        auto* manager = static_cast<FakeFileManager*>(self);
        std::vector<std::string> items;
        if (std::string(method) == "ShowItems") {
            GVariantIter* uris = nullptr;
            const gchar* startup = nullptr;
            g_variant_get(parameters, "(as&s)", &uris, &startup);
            const gchar* uri = nullptr;
            while (g_variant_iter_next(uris, "&s", &uri)) items.emplace_back(uri);
            g_variant_iter_free(uris);
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
        std::lock_guard g(manager->m_lock);
        manager->m_items = items;
        manager->m_changed.notify_all();
    }

    std::string m_address;
    PROCESS_INFORMATION m_daemon{};
    bool m_started = false;
    std::thread m_thread;
    GMainContext* m_context = nullptr;
    GMainLoop* m_loop = nullptr;
    std::mutex m_lock;
    std::condition_variable m_changed;
    State m_state = State::Starting;
    std::vector<std::string> m_items;
};

// Through each of the two D-Bus tools, found in PATH: gdbus first, dbus-send without it.
TEST_F(ShellExecuteTest, ExplorerSelectAsksTheFileManagerToShowTheItem) {
    std::filesystem::create_directories(dir / "Log files");
    dir.Write("Log files/a,b 1%.log", "log");
    FakeFileManager manager(dir.str());
    ASSERT_TRUE(manager.Ready());
    const std::string savedBus = std::getenv("DBUS_SESSION_BUS_ADDRESS") ? std::getenv("DBUS_SESSION_BUS_ADDRESS") : "";
    const std::string savedPath = std::getenv("PATH");
    setenv("DBUS_SESSION_BUS_ADDRESS", manager.Address().c_str(), 1);
    for (const char* tool : {"gdbus", "dbus-send"}) {
        const auto bin = dir / (std::string("bin-") + tool);
        std::filesystem::create_directories(bin);
        std::filesystem::create_symlink(std::string("/usr/bin/") + tool, bin / tool);
        setenv("PATH", bin.c_str(), 1);
        OpenerRecorder opener;
        const std::wstring params = L"/select," + Path("Log files/a,b 1%.log");
        EXPECT_EQ(Result(ShellExecuteW(nullptr, L"open", L"explorer.exe", params.c_str(), nullptr, SW_SHOWNORMAL)), 42);
        EXPECT_EQ(manager.WaitForItems(), std::vector<std::string>{"file://" + dir.str() + "/Log%20files/a%2Cb%201%25.log"})
            << tool;
        std::this_thread::sleep_for(300ms); // the answer reaches the asking program
        EXPECT_TRUE(opener.Opened().empty()) << tool << ": the folder was opened as well";
        manager.Clear();
    }
    setenv("PATH", savedPath.c_str(), 1);
    if (savedBus.empty()) {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    } else {
        setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
    }
}

} // namespace
