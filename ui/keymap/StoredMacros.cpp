#include "keymap/StoredMacros.h"

#include <cstring>
#include <string>

#include "StaticPubFunc.h"
#include "core/Global.h"
#include "profile/ProfileAdaptor.h"
#include "web/MacAddress.h"

namespace {

template <std::size_t N> void CopyText(char (&target)[N], const std::string& text) {
    std::strncpy(target, text.c_str(), N - 1);
    target[N - 1] = 0;
}

} // namespace

bool AddMacroRequestOf(const stMacroProfile& macro, stAddMacroParam& request) {
    request.devUuid = CGlobal::GetInstance()->GetDeviceUUID();
    if (request.devUuid.empty()) return false;
    request.phoneUuid = CMacAddress::GetMacAddressEx();
    stAddMacroData data;
    if (!CProfileAdaptor::Convert2AddMacro(&macro, &data)) return false;
    CopyMacroFields(data, request);
    return true;
}

bool DecodeSharedMacro(const stImportShareConfigResult& result, stMacroProfile& macro) {
    stNetSharedConfig shared;
    shared.configType = result.configType;
    CopyText(shared.phoneUuid, result.phoneUuid);
    CopyText(shared.devUuid, result.devUuid);
    CopyText(shared.configName, Utf8ToAnsi(result.configName));
    CopyText(shared.firmwareVersion, result.firmwareVersion);
    CopyText(shared.deviceModel, result.deviceModel);
    CopyText(shared.kvzrVersion, result.kvzrVersion);
    shared.configJson = result.configJson.c_str();
    shared.crc = uint16_t(result.crc);
    shared.len = result.len;
    return CProfileAdaptor::Convert2AppMacroProfile(&shared, &macro);
}
