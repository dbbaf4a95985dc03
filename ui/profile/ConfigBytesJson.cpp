// The byte-array configuration text: the profile image as a JSON array of its bytes, CRC, length and
// 32-bit fields big-endian, the CRC taken over that array order.
#include <algorithm>
#include <cstring>

#include "Log.h"
#include "StaticPubFunc.h"
#include "profile/JsonSupport.h"
#include "profile/PadSetForms.h"
#include "profile/ProfileAdaptor.h"

using namespace profile_json;

namespace {

constexpr const char* kReadTrace = "CProfileAdaptor::Convert2AppBaseProfile";
constexpr const char* kReadLine = "把从WebService获取下来的 数字串Json 配置数据，转换为 stProfile 结构体";

// The first four numbers, big-endian; the bytes a short array does not reach keep what `kept` held.
stGamepadSettingHeader HeaderOf(const std::vector<uint8_t>& bytes, const stGamepadSettingHeader& kept) {
    uint8_t raw[4];
    std::memcpy(raw, &kept.crc, 2);
    std::memcpy(raw + 2, &kept.len, 2);
    std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), 4), raw);
    stGamepadSettingHeader header;
    header.crc = padset::LoadBE16(raw, 0);
    header.len = padset::LoadBE16(raw, 2);
    return header;
}

// The text is parsed once: its header picks the image's form, its bytes fill it.
bool ReadConfigBytes(const std::string& strName, int64_t nId, const std::string& strJson, int nProtocolNumber,
                     stProfile* profile) {
    LogPrintfA("%s", kReadLine);
    LogPrintfA("config.configName(%s)", strName);
    LogPrintfA("config.configJson(\r\n%s\r\n)", strJson);
    if (!profile) return false;
    const std::string text = Trimmed(strJson);
    if (text.empty()) return false;
    std::vector<uint8_t> bytes;
    try {
        bytes = BytesOf(Parse(text), SIZE_MAX);
    } catch (const json::exception& e) {
        LogException(kReadTrace, __LINE__, e);
        return false;
    }
    const stGamepadSettingHeader header = HeaderOf(bytes, stGamepadSettingHeader());
    const int nProtocol = ProtocolOfStoredConfig(nProtocolNumber, header.len);

    bool bRead = false;
    DispatchPadSetForm(header.len, nProtocol, [&]<class T>(std::type_identity<T>) {
        T image;
        if (!padset::FromArrayOrder(bytes, image)) return;
        stProfile work = *profile;
        wcsncpy_s(work.sName, AnsiToUnicode(strName).c_str(), _TRUNCATE);
        work.nId = nId;
        ExtractProfile(image, work);
        *profile = work;
        bRead = true;
    });
    return bRead;
}

} // namespace

bool CProfileAdaptor::Convert2BaseProfileBytesJson(const stProfile* profile, std::string* json) {
    CScopeLog trace("CProfileAdaptor::Convert2BaseProfileBytesJson");
    if (json) json->clear();
    LogPrintfW(L"m_pParams->nBaseProfileSize(%d)", m_pParams ? m_pParams->nBaseProfileSize : 0);
    bool bWritten = profile && json && m_pParams &&
                    DispatchPadSetForm(m_pParams->nBaseProfileSize, m_pParams->nProtocolCode,
                                       [&]<class T>(std::type_identity<T>) {
                                           T work = CurrentPadSet<T>();
                                           ImplantProfile(*this, *profile, work);
                                           *json = Dump(nlohmann::json(padset::ToArrayOrder(work)));
                                       });
    if (!bWritten) {
        LogPrintfW(L"return false");
        return false;
    }
    LogPrintfA("szJson(\r\n%s\r\n)", *json);
    return !json->empty();
}

bool CProfileAdaptor::GetGamepadSettingHeaderFromDigitalSettingJson(std::string json,
                                                                    stGamepadSettingHeader* header) {
    CScopeLog trace("CProfileAdaptor::GetGamepadSettingHeaderFromDigitalSettingJson");
    LogPrintfA("%s", kReadLine);
    LogPrintfA("config.configJson(\r\n%s\r\n)", json);
    std::string text = Trimmed(std::move(json));
    if (text.empty() || !header) return false;
    std::vector<uint8_t> bytes;
    try {
        bytes = BytesOf(Parse(text), SIZE_MAX);
    } catch (const nlohmann::json::exception& e) {
        LogException("CProfileAdaptor::GetGamepadSettingHeaderFromDigitalSettingJson", __LINE__, e);
        return false;
    }
    *header = HeaderOf(bytes, *header);
    return true;
}

bool CProfileAdaptor::Convert2AppBaseProfile(stConfigInfo config, stProfile* profile) {
    CScopeLog trace(kReadTrace);
    return ReadConfigBytes(config.configName, config.id, config.configJson, config.kvzrVersionNumber, profile);
}

bool CProfileAdaptor::Convert2AppBaseProfile(const stConfigData& config, stProfile* profile) {
    CScopeLog trace(kReadTrace);
    return ReadConfigBytes(config.configName, config.id, config.configJson, config.nKvzrVersion, profile);
}

int ProtocolOfStoredConfig(int nProtocolNumber, uint16_t nLength) {
    if (nProtocolNumber != 0) return nProtocolNumber;
    switch (nLength) {
    case 240:
        return 0x35;
    case 280:
        return 0x36;
    case 484:
        return 0x37;
    default:
        return CGlobal::GetInstance()->GetProtocolCode();
    }
}
