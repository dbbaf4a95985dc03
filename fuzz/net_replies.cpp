// The network library's reading of what the web service and the file host send: a reply body for each
// operation over HTTP from a loopback server of the harness, and the header lines of a file's
// information (name and MD5).
#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "FuzzSupport.h"
#include "NetSettings.h"
#include "NetText.h"
#include "Wevrin.h"

namespace {

// Answers every request with the body of the input being run.
class Service {
public:
    Service() {
        // The IP look-up downloads its page into the current folder.
        std::filesystem::current_path(fuzz::ScratchFolder());
        auto answer = [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard<std::mutex> lock(m_lock);
            response.set_content(m_body, "application/json");
        };
        m_server.Post(".*", answer);
        m_server.Get(".*", answer);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        // Bound and listening already: connections wait in the backlog until the loop takes them.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        const std::string host = "http://127.0.0.1:" + std::to_string(m_port);
        wevrin::SetServiceUrl(host + "/dev/");
        wevrin::SetIpLookupUrl(host + "/ipinfo");
    }
    void Answer(std::string body) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_body = std::move(body);
    }

private:
    httplib::Server m_server;
    std::mutex m_lock;
    std::string m_body;
    int m_port = 0;
    std::thread m_thread;
};

void Operation(CWevrin& net, uint8_t which) {
    switch (which % 10) {
    case 0: {
        stNetFirmwareInfo* infos = nullptr;
        unsigned count = 0;
        net.GetFirmwareList(L"TORVY2", L"1.0.4", &infos, &count);
        for (unsigned i = 0; infos && i < count; ++i) (void)infos[i].strVersions[0];
        break;
    }
    case 1: {
        stNetUpgradeFile* files = nullptr;
        int count = 0;
        net.GetUpgradeFiles(L"TORVY2", L"1.0.4", &files, &count);
        break;
    }
    case 2: {
        stNetConfigListParam param;
        stNetConfigList* list = nullptr;
        net.QueryConfigList(&param, &list);
        break;
    }
    case 3: {
        stNetMacroListParam param;
        stNetMacroList* list = nullptr;
        net.QueryMacroList(&param, &list);
        break;
    }
    case 4: {
        stNetImportParam param{"P", "D", "CODE"};
        stNetSharedConfig config;
        net.ImportBaseProfile(&param, &config);
        break;
    }
    case 5: {
        stNetLoginParam login;
        net.UserLogin(&login);
        break;
    }
    case 6: {
        stNetAddMacroParam macro;
        int64_t id = 0;
        net.AddMacro(&macro, &id);
        break;
    }
    case 7: {
        stNetSharedConfig config;
        const char* code = nullptr;
        net.ShareBaseProfile(&config, &code);
        break;
    }
    case 8: net.DeleteMacro(1); break;
    default: {
        stNetIpInfo info{};
        net.GetIpInfo(&info);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ScratchFolder();
    static Service* service = new Service();
    static CWevrin* net = new CWevrin(nullptr);
    fuzz::Input in(data, size);
    const uint8_t which = in.Byte();
    std::string rest = in.RestString();
    if (which & 0x80) {
        // Header lines of a file's information, as the header callback hands them over one by one.
        wevrin::HeaderValues values;
        size_t start = 0;
        while (start < rest.size()) {
            size_t end = rest.find('\n', start);
            if (end == std::string::npos) end = rest.size();
            wevrin::ParseHeaderLine(std::string_view(rest).substr(start, end + 1 - start), values);
            start = end + 1;
        }
        std::string hex;
        wevrin::Md5HexFromBase64(values.md5, hex);
        wevrin::IsPlainFileName(values.fileName);
        wevrin::IsPlainFileName(wevrin::FileNameOfUrl(rest));
        return 0;
    }
    service->Answer(std::move(rest));
    Operation(*net, which);
    return 0;
}
