#include "web/StoredConfigs.h"

#include "StaticPubFunc.h"
#include "core/Global.h"

bool DecodeReportedProfile(const void* block, int protocolCode, stProfile& profile) {
    if (!block) return false;
    // The form is told by the protocol alone: each protocol has one image size.
    for (int size : {240, 280, 484})
        if (DispatchPadSetForm(size, protocolCode, [&](auto form) {
                ExtractProfile(ImageOfReport<typename decltype(form)::type>(block), profile);
            }))
            return true;
    return false;
}

int ImageLengthOfJson(const std::string& configJson) {
    stGamepadSettingHeader header;
    if (!CProfileAdaptor::GetInstance()->GetGamepadSettingHeaderFromDigitalSettingJson(configJson, &header))
        return 0;
    return header.len;
}

void CompleteProtocol(stConfigInfo& entry) {
    if (entry.kvzrVersionNumber != 0) return;
    entry.kvzrVersionNumber = ProtocolOfStoredConfig(0, uint16_t(ImageLengthOfJson(entry.configJson)));
    entry.kvzrVersion = std::to_string(entry.kvzrVersionNumber);
}

stProfile ProfileOfEntry(const stConfigInfo& entry) {
    stProfile profile(AnsiToUnicode(entry.configName).c_str());
    profile.nId = entry.id;
    CProfileAdaptor::GetInstance()->Convert2AppBaseProfile(entry, &profile);
    return profile;
}

ConfigFit FitOfEntry(const stConfigInfo& entry) {
    CGlobal& global = *CGlobal::GetInstance();
    if (entry.kvzrVersionNumber != global.GetProtocolCode()) return ConfigFit::OtherProtocol;
    if (entry.firmwareVersion != UnicodeToAnsi(global.GetDeviceVer())) return ConfigFit::OtherFirmware;
    return ConfigFit::Fits;
}

const wchar_t* CheckImportedConfig(int status, const stImportShareConfigResult& result, stConfigInfo& entry,
                                   stProfile& profile) {
    if (status != 0 || result.code != 0) return L"import_fail_text";
    // A macro's share code names no configuration; its steps are not a profile image.
    if (result.configType == kMacroConfigType) return L"import_macro_code_text";
    CGlobal& global = *CGlobal::GetInstance();
    const std::wstring ownModel = global.GetDeviceShareName();
    if (!ownModel.empty() && Utf8ToUnicode(result.deviceModel) != ownModel) return L"device_not_match_text";
    // A configuration of another profile form cannot be applied to this controller.
    const int length = ImageLengthOfJson(result.configJson);
    if (length != global.GetGlobalParam()->nBaseProfileSize) return L"firmware_not_match_text";
    entry = stConfigInfo();
    entry.configName = Utf8ToAnsi(result.configName);
    entry.configJson = result.configJson;
    entry.firmwareVersion = result.firmwareVersion;
    entry.kvzrVersionNumber = ProtocolOfStoredConfig(result.kvzrVersionNumber, uint16_t(length));
    entry.kvzrVersion = std::to_string(entry.kvzrVersionNumber);
    profile = stProfile(AnsiToUnicode(entry.configName).c_str());
    if (!CProfileAdaptor::GetInstance()->Convert2AppBaseProfile(entry, &profile)) return L"import_fail_text";
    return nullptr;
}
