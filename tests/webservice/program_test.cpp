#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "http_client.h"
#include "raw_socket.h"
#include "service_fixture.h"

extern char** environ;

namespace webservice_test {
namespace {

pid_t Spawn(std::vector<std::string> args) {
    args.insert(args.begin(), WEBSERVICE_PROGRAM);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, WEBSERVICE_PROGRAM, nullptr, nullptr, argv.data(), environ), 0);
    return pid;
}

int ExitCode(pid_t pid) {
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WebServiceProgramTest, ServesUntilTerminatedWithTheSwitchesOfItsCommandLine) {
    testing_support::TempDir dir;
    std::filesystem::path ready = dir / "ready.json";
    pid_t pid = Spawn({"--db", (dir / "db.sqlite3").string(), "--service-port", "0", "--file-port", "0",
                       "--web-port", "0", "--ready-file", ready.string(), "--quiet", "--large-ids",
                       "--switch", "/dev/addMacro=code=6,msg=no macros today"});
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 600 && !std::filesystem::exists(ready); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(ready));
    std::ifstream in(ready);
    nlohmann::json ports = nlohmann::json::parse(in);
    std::string service = "http://127.0.0.1:" + std::to_string(ports["service"].get<int>()) + "/dev/";

    nlohmann::json config = {{"configJson", "[]"}, {"configName", "c"},     {"configType", 1},
                             {"devUuid", "D"},     {"firmwareVersion", ""}, {"kvzrVersion", ""},
                             {"phoneUuid", "P"}};
    nlohmann::json added = nlohmann::json::parse(PostJson(service + "addConfig", config.dump()).body);
    EXPECT_GT(added["data"]["id"].get<int64_t>(), int64_t{1} << 32);
    nlohmann::json refused = nlohmann::json::parse(PostJson(service + "addMacro", "{}").body);
    EXPECT_EQ(refused["code"], 6);
    EXPECT_EQ(refused["msg"], "no macros today");
    EXPECT_EQ(Get("https://127.0.0.1:" + std::to_string(ports["files"].get<int>()) +
                  "/Firmware/NV4D/NV4D_V1.0.0.bin")
                  .status,
              200);
    EXPECT_EQ(Get("http://127.0.0.1:" + std::to_string(ports["web"].get<int>()) + "/ipinfo").status, 200);

    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(ExitCode(pid), 0);
}

// Waits for the process to end, at most `wait`; its exit code, or -1 when it did not end in time.
int ExitCodeWithin(pid_t pid, std::chrono::milliseconds wait) {
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    EXPECT_GE(pidfd, 0);
    pollfd fd{pidfd, POLLIN, 0};
    int ready = poll(&fd, 1, static_cast<int>(wait.count()));
    close(pidfd);
    if (ready != 1) {
        kill(pid, SIGKILL);
        ExitCode(pid);
        return -1;
    }
    return ExitCode(pid);
}

TEST(WebServiceProgramTest, TerminationEndsTheProgramWhileSlowClientsHoldEveryListener) {
    testing_support::TempDir dir;
    std::filesystem::path ready = dir / "ready.json";
    pid_t pid = Spawn({"--db", (dir / "db.sqlite3").string(), "--service-port", "0", "--file-port", "0",
                       "--web-port", "0", "--ready-file", ready.string(), "--quiet", "--admin"});
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 600 && !std::filesystem::exists(ready); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(ready));
    // The ready file carries the admin token, so only the user may read it.
    EXPECT_EQ(std::filesystem::status(ready).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::ifstream in(ready);
    nlohmann::json ports = nlohmann::json::parse(in);
    std::string service = "http://127.0.0.1:" + std::to_string(ports["service"].get<int>());
    HttpRequest admin;
    admin.url = service + "/admin/switches";
    EXPECT_EQ(Perform(admin).status, 403);
    admin.headers = {"Authorization: Bearer " + ports["adminToken"].get<std::string>()};
    EXPECT_EQ(Perform(admin).status, 200);

    std::vector<std::unique_ptr<RawConnection>> slow;
    for (const char* listener : {"service", "files", "web"})
        for (int i = 0; i < 14; ++i) {
            slow.push_back(std::make_unique<RawConnection>(ports[listener].get<int>()));
            ASSERT_TRUE(slow.back()->Send("GET /ipinfo HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
        }
    EXPECT_EQ(PostJson(service + "/dev/queryFirewareList", "{}").status, 200);

    ASSERT_EQ(kill(pid, SIGTERM), 0);
    // Well before the clients' deadline of ten seconds: the program does not wait for them.
    EXPECT_EQ(ExitCodeWithin(pid, std::chrono::seconds(5)), 0);
}

TEST(WebServiceProgramTest, BadCommandLinesEndTheProgramWithAReason) {
    testing_support::TempDir dir;
    std::string db = (dir / "db.sqlite3").string();
    struct Case {
        std::vector<std::string> args;
        int exit_code;
    };
    std::vector<Case> cases = {
        {{"--service-port", "0"}, 2}, // no --db
        {{"--db", db, "--service-port", "70000"}, 2},
        {{"--db", db, "--switch", "/dev/addConfig=teapot"}, 2},
        {{"--db", db, "--bogus"}, 2},
        {{"--db", db, "--host", "192.0.2.1", "--service-port", "0", "--file-port", "0", "--web-port", "0"},
         1},
        {{"--help"}, 0},
    };
    for (const Case& c : cases) {
        pid_t pid = Spawn(c.args);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(ExitCode(pid), c.exit_code) << c.args.back();
    }
}

} // namespace
} // namespace webservice_test
