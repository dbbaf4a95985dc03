// The adapter address, registration, login, the public IP address and the network state.
#include <nb30.h>
#include <urlmon.h>
#include <wininet.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "Exchange.h"
#include "Log.h"
#include "NetSettings.h"
#include "NetText.h"
#include "StaticPubFunc.h"
#include "Wevrin.h"

namespace {

std::mutex g_macLock;
std::string g_strMac; // filled once by the first address read

// The first adapter's address through NetBIOS; empty when it cannot be read.
std::string ReadAdapterMac() {
    NCB ncb;
    std::memset(&ncb, 0, sizeof(ncb));
    UCHAR lanas[255] = {};
    ncb.ncb_command = NCBENUM;
    ncb.ncb_buffer = lanas;
    ncb.ncb_length = sizeof(lanas);
    if (Netbios(&ncb) != NRC_GOODRET) {
        LogPrintfA("break: uRetCode != NRC_GOODRET");
        return std::string();
    }
    UCHAR lana = 0;
    if (lanas[0] > 0) {
        bool reset = false;
        for (UCHAR i = 0; i < lanas[0] && !reset; ++i) {
            ncb.ncb_command = NCBRESET;
            ncb.ncb_lana_num = lanas[1 + i];
            reset = Netbios(&ncb) == NRC_GOODRET;
            if (reset) lana = lanas[1 + i];
        }
        if (!reset) {
            LogPrintfA("break: uRetCode != NRC_GOODRET 2");
            return std::string();
        }
    }
    UCHAR status[600] = {};
    std::memset(&ncb, 0, sizeof(ncb));
    ncb.ncb_command = NCBASTAT;
    ncb.ncb_lana_num = lana;
    std::memset(ncb.ncb_callname, ' ', NCBNAMSZ);
    ncb.ncb_callname[0] = '*';
    ncb.ncb_buffer = status;
    ncb.ncb_length = sizeof(status);
    if (Netbios(&ncb) != NRC_GOODRET) {
        LogPrintfA("break: uRetCode != NRC_GOODRET 3");
        return std::string();
    }
    const auto* adapter = reinterpret_cast<const ADAPTER_STATUS*>(status);
    const UCHAR* a = adapter->adapter_address;
    char text[13];
    std::snprintf(text, sizeof(text), "%02x%02x%02x%02x%02x%02x", a[0], a[1], a[2], a[3], a[4], a[5]);
    return text;
}

} // namespace

bool CWevrin::IsNetworkConnected() {
    DWORD flags = 0;
    if (!InternetGetConnectedState(&flags, 0)) return false;
    return (flags & (INTERNET_CONNECTION_MODEM | INTERNET_CONNECTION_LAN | INTERNET_CONNECTION_PROXY)) != 0;
}

const char* CWevrin::GetAdapterMac() {
    CScopeLog trace("CWevrin::GetAdapterMac");
    std::lock_guard<std::mutex> lock(g_macLock);
    if (g_strMac.empty()) g_strMac = ReadAdapterMac();
    LogPrintfA("szMac(%s)", g_strMac);
    return g_strMac.c_str();
}

bool CWevrin::RegisterDeivice(const stNetRegisterParam* pParam) {
    CScopeLog trace("CWevrin::RegisterDeivice");
    if (!pParam) return false;
    nlohmann::json body = {{"checkCode", pParam->checkCode},
                           {"devModel", pParam->devModel},
                           {"devUuid", pParam->devUuid},
                           {"email", pParam->email},
                           {"userPass", pParam->userPass}};
    return wevrin::DataIsTrue("CWevrin::RegisterDeivice", wevrin::PostJson("register", body));
}

bool CWevrin::UserLogin(stNetLoginParam* pParam) {
    CScopeLog trace("CWevrin::UserLogin");
    if (!pParam) return false;
    nlohmann::json body = {{"appVersion", pParam->appVersion},
                           {"email", pParam->email},
                           {"phoneLocation", UnicodeToAnsi(pParam->phoneLocation)},
                           {"phoneModel", pParam->phoneModel},
                           {"phoneUuid", pParam->phoneUuid},
                           {"phoneVersion", pParam->phoneVersion},
                           {"userPass", pParam->userPass}};
    std::optional<nlohmann::json> data = wevrin::PostJson("userLogin", body);
    if (!data) return false;
    return wevrin::ReadReply("CWevrin::UserLogin", [&] {
        int64_t userId = -1;
        if (data->is_object()) {
            auto found = data->find("userId");
            if (found != data->end() && !found->is_null()) userId = json_bounds::Integer<int64_t>(*found, "userId");
        }
        pParam->userId = userId;
        return data->at("result").get<bool>();
    });
}

bool CWevrin::GetIpInfo(stNetIpInfo* pInfo) {
    CScopeLog trace("CWevrin::GetIpInfo");
    if (!pInfo) return false;
    static const char kFile[] = "ipinfo.txt";
    if (URLDownloadToFileA(nullptr, wevrin::IpLookupUrl().c_str(), kFile, 0, nullptr) != S_OK) {
        LogPrintfA("URLDownloadToFileA failed");
        return false;
    }
    // The page is a line of text: one of more than 64 KiB is refused without reading it whole.
    constexpr std::streamsize kMaxPage = 64 * 1024;
    std::ifstream in(kFile, std::ios::binary);
    std::string page(static_cast<size_t>(kMaxPage) + 1, '\0');
    in.read(page.data(), kMaxPage + 1);
    page.resize(static_cast<size_t>(in.gcount()));
    in.close();
    std::remove(kFile);
    if (page.size() > static_cast<size_t>(kMaxPage)) {
        LogPrintfA("the IP page is larger than %d bytes", static_cast<int>(kMaxPage));
        return false;
    }
    std::string ip;
    std::string location;
    wevrin::ParseIpPage(page, ip, location);
    stNetIpInfo info = {};
    if (!wevrin::CopyToField(info.ip, sizeof(info.ip), ip) ||
        !wevrin::CopyToField(info.location, sizeof(info.location), location)) {
        LogPrintfA("the page's address or location does not fit");
        return false;
    }
    *pInfo = info;
    return true;
}
