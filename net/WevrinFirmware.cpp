// The firmware list, the upgrade files of a model and a file's size and MD5.
#include <cstring>
#include <memory>
#include <vector>

#include "Exchange.h"
#include "HttpUtil.h"
#include "Log.h"
#include "NetSettings.h"
#include "StaticPubFunc.h"
#include "Wevrin.h"

namespace {

enum class ListReply { kPostFailed, kRefused, kEmpty, kData };

// The firmware-list request shared by GetFirmwareList and GetUpgradeFiles; kEmpty for a "data" that
// is null or an empty list.
ListReply QueryFirmware(const wchar_t* strDevName, const wchar_t* strVerNum, nlohmann::json& data) {
    LogPrintfW(L"strDevName(%s), strVerNum(%s)", strDevName ? strDevName : L"", strVerNum ? strVerNum : L"");
    nlohmann::json body = {{"deviceName", UnicodeToAnsi(strDevName ? strDevName : L"")},
                           {"versions", UnicodeToAnsi(strVerNum ? strVerNum : L"")}};
    std::string text;
    try {
        text = wevrin::BodyText(body);
    } catch (const nlohmann::json::exception& error) {
        LogPrintfA("queryFirewareList, nlohmann::json::exception, %s", error.what());
        return ListReply::kRefused;
    }
    std::string reply;
    if (!CHttpUtil::HttpPost(wevrin::ServiceUrl() + "queryFirewareList", reply, text,
                             json_bounds::ReplyLimitOf("queryFirewareList")))
        return ListReply::kPostFailed;
    std::optional<nlohmann::json> parsed = wevrin::ParseEnvelope(std::move(reply));
    if (!parsed) return ListReply::kRefused;
    data = std::move(*parsed);
    return data.is_null() || (data.is_array() && data.empty()) ? ListReply::kEmpty : ListReply::kData;
}

// A member that must be a text, into a field it must fit.
void ReadText(const nlohmann::json& entry, const char* key, wchar_t* field, size_t width) {
    if (!wevrin::CopyToField(field, width, Utf8ToUnicode(entry.at(key).get<std::string>())))
        throw nlohmann::json::other_error::create(501, std::string("\"") + key + "\" does not fit", &entry);
}

// A release-note text: cut to the field when it is longer.
void ReadNote(const nlohmann::json& entry, const char* key, wchar_t* field, size_t width) {
    std::wstring text = Utf8ToUnicode(entry.at(key).get<std::string>());
    if (text.size() >= width) text.resize(width - 1);
    wevrin::CopyToField(field, width, text);
}

// A member read only when present and not null.
void ReadOptionalText(const nlohmann::json& entry, const char* key, wchar_t* field, size_t width) {
    auto found = entry.find(key);
    if (found != entry.end() && !found->is_null()) ReadText(entry, key, field, width);
}

template <size_t N> void ReadText(const nlohmann::json& entry, const char* key, wchar_t (&field)[N]) {
    ReadText(entry, key, field, N);
}
template <size_t N> void ReadNote(const nlohmann::json& entry, const char* key, wchar_t (&field)[N]) {
    ReadNote(entry, key, field, N);
}
template <size_t N> void ReadOptionalText(const nlohmann::json& entry, const char* key, wchar_t (&field)[N]) {
    ReadOptionalText(entry, key, field, N);
}

void FillFirmwareInfo(const nlohmann::json& entry, stNetFirmwareInfo& info) {
    const nlohmann::json& versions = entry.at("versions");
    if (versions.is_number()) {
        wevrin::CopyToField(info.strVersions, 32, std::to_wstring(json_bounds::Integer<int>(versions, "versions")));
    } else if (versions.is_string()) {
        ReadText(entry, "versions", info.strVersions);
    }
    ReadText(entry, "releaseDate", info.strReleaseDate);
    ReadNote(entry, "contentCn", info.strContentCn);
    ReadNote(entry, "contentEn", info.strContentEn);
    ReadNote(entry, "contentJp", info.strContentJp);
    ReadNote(entry, "contentKr", info.strContentKr);
    ReadText(entry, "deviceName", info.strDeviceName);
    ReadOptionalText(entry, "binUrl", info.strBinUrl);
    ReadOptionalText(entry, "fotUrl", info.strBinUrl);
    ReadOptionalText(entry, "ufw1Url", info.strUfw1Url);
    ReadOptionalText(entry, "ufw2Url", info.strUfw2Url);
    ReadOptionalText(entry, "testSerialNo", info.strTestSerialNo);
    info.nIsPriv = wevrin::IntMember(entry, "isPriv");
}

} // namespace

bool CWevrin::GetFirmwareList(const wchar_t* strDevName, const wchar_t* strVerNum,
                              stNetFirmwareInfo** ppInfos, unsigned int* pCount) {
    CScopeLog trace("CWevrin::GetFirmwareList");
    if (!ppInfos || !pCount) return false;
    nlohmann::json data;
    ListReply reply = QueryFirmware(strDevName, strVerNum, data);
    if (reply == ListReply::kPostFailed) *ppInfos = nullptr;
    if (reply == ListReply::kPostFailed || reply == ListReply::kEmpty) *pCount = 0;
    if (reply != ListReply::kData) return reply == ListReply::kEmpty;
    return wevrin::ReadReply("CWevrin::GetFirmwareList", [&] {
        if (!data.is_array()) {
            LogPrintfA("\"data\" is not a list");
            return false;
        }
        // A record is some 40 KB: the count is bounded, and records are made one by one as their
        // entries are read, so a list of broken entries fails at the first one.
        json_bounds::BoundedList(data);
        std::vector<std::unique_ptr<stNetFirmwareInfo>> read;
        for (const nlohmann::json& element : data) {
            auto info = std::make_unique<stNetFirmwareInfo>();
            FillFirmwareInfo(element, *info);
            read.push_back(std::move(info));
        }
        std::unique_ptr<stNetFirmwareInfo[]> infos(new stNetFirmwareInfo[read.size()]());
        for (size_t i = 0; i < read.size(); ++i) infos[i] = *read[i];
        m_pFirmwareInfos = std::move(infos);
        *ppInfos = m_pFirmwareInfos.get();
        *pCount = static_cast<unsigned int>(data.size());
        return true;
    });
}

bool CWevrin::GetUpgradeFiles(const wchar_t* strDevName, const wchar_t* strVerNum, stNetUpgradeFile** ppFiles,
                              int* pCount) {
    CScopeLog trace("CWevrin::GetUpgradeFiles");
    if (!ppFiles || !pCount) return false;
    nlohmann::json data;
    ListReply reply = QueryFirmware(strDevName, strVerNum, data);
    if (reply == ListReply::kPostFailed || reply == ListReply::kEmpty) {
        *ppFiles = nullptr;
        *pCount = 0;
    }
    if (reply != ListReply::kData) return false;
    return wevrin::ReadReply("CWevrin::GetUpgradeFiles", [&] {
        if (!data.is_array()) {
            LogPrintfA("\"data\" is not a list");
            return false;
        }
        // Only the first entry counts: it is the version asked for.
        const nlohmann::json& entry = data[0];
        struct Kind {
            const char* key;
            const wchar_t* type;
            int chip;
        };
        static const Kind kinds[] = {
            {"binUrl", L"bin", -1}, {"fotUrl", L"fot", -1}, {"ufw1Url", L"ufw", 1}, {"ufw2Url", L"ufw", 2}};
        stNetUpgradeFile files[4] = {};
        int count = 0;
        for (const Kind& kind : kinds) {
            auto found = entry.find(kind.key);
            if (found == entry.end() || found->is_null()) continue;
            stNetUpgradeFile& file = files[count];
            wevrin::CopyToField(file.strFileType, 16, kind.type);
            ReadText(entry, kind.key, file.strFileURL);
            file.nChipType = kind.chip;
            ++count;
        }
        if (count == 0) {
            *ppFiles = nullptr;
            *pCount = 0;
            return false;
        }
        std::unique_ptr<stNetUpgradeFile[]> owned(new stNetUpgradeFile[count]());
        std::copy(files, files + count, owned.get());
        m_pUpgradeFiles = std::move(owned);
        *ppFiles = m_pUpgradeFiles.get();
        *pCount = count;
        return true;
    });
}

bool CWevrin::GetHttpFileInfo(const std::string& strUrl, const char** szMD5,
                              unsigned long long* ullFileSize) {
    CScopeLog trace("CWevrin::GetHttpFileInfo");
    if (!szMD5 || !ullFileSize) return false;
    *ullFileSize = 0;
    wevrin::HeaderValues values;
    if (!CHttpUtil::GetDownloadFileInfo(strUrl, values, ullFileSize)) return false;
    std::string hex;
    if (!wevrin::Md5HexFromBase64(values.md5, hex)) {
        LogPrintfA("Content-MD5 missing or malformed: (%s)", values.md5);
        return false;
    }
    m_strMd5 = hex;
    *szMD5 = m_strMd5.c_str();
    return true;
}
