#include "service_fixture.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "Md5.h"
#include "NetText.h"

namespace net_test {

namespace {

std::unique_ptr<testing_support::TempDir> g_data;

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

std::string Md5Upper(const std::string& bytes) {
    CMD5 md5;
    md5.Update(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return md5.ToUpperString();
}

void NetServiceTest::SetUpTestSuite() {
    g_data = std::make_unique<testing_support::TempDir>();
    std::filesystem::path data = g_data->path() / "data";
    std::filesystem::copy(webservice::DefaultOptions().data_dir, data,
                          std::filesystem::copy_options::recursive);
    std::string big(kBigFileSize, '\0');
    uint32_t state = 12345;
    for (char& c : big) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    WriteFile(data / "files/Firmware/BigPad/BigPad_V9.0.0.bin", big);
    nlohmann::json firmware = nlohmann::json::parse(ReadFile(data / "firmware.json"));
    firmware.push_back({{"id", 9001},
                        {"deviceId", 99},
                        {"deviceName", "BigPad"},
                        {"versions", "9.0.0"},
                        {"releaseDate", "2026-12-01"},
                        {"createTime", 1796083200000LL},
                        {"isPriv", false},
                        {"contentCn", "大"},
                        {"contentEn", "big"},
                        {"contentJp", "大"},
                        {"contentKr", "큰"},
                        {"binUrl", "/Firmware/BigPad/BigPad_V9.0.0.bin"}});
    WriteFile(data / "firmware.json", firmware.dump());
}

void NetServiceTest::TearDownTestSuite() {
    g_data.reset();
}

std::filesystem::path NetServiceTest::DataDir() {
    return g_data->path() / "data";
}

std::string NetServiceTest::FileBytes(const std::string& path) {
    return ReadFile(DataDir() / ("files" + wevrin::UrlDecode(path)));
}

void NetServiceTest::SetUp() {
    webservice::Options options = webservice::DefaultOptions();
    options.service_port = options.file_port = options.web_port = 0;
    options.database = m_dir / "service.sqlite3";
    options.data_dir = DataDir();
    m_server = std::make_unique<webservice::Server>(options);
    std::string error;
    ASSERT_TRUE(m_server->Start(&error)) << error;
    wevrin::SetServiceUrl(m_server->service_url());
    wevrin::SetIpLookupUrl(m_server->web_host_url() + "/ipinfo");
    m_previousFolder = std::filesystem::current_path();
    std::filesystem::create_directories(m_dir / "cwd");
    std::filesystem::current_path(m_dir / "cwd");
}

void NetServiceTest::TearDown() {
    std::filesystem::current_path(m_previousFolder);
    if (m_server) m_server->Stop();
    m_server.reset();
    wevrin::ResetSettings();
}

} // namespace net_test
