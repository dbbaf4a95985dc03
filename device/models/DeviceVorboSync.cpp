// The synchronous short exchanges: each waits for the controller's reply and checks it.
#include "models/DeviceVorbo.h"

#include <cwctype>

#include "Log.h"
#include "protocol/Parsers.h"
#include "models/DeviceVorboExchange.h"

using vorbo::Exchange;

bool CDeviceVorbo::EnableTestMode(int32_t on) {
    CScopeLog trace("CDeviceVorbo::EnableTestMode");
    EnableSendKeyMsg(on != 0);
    auto parser = std::make_shared<CParserTestMode>();
    const uint8_t value = uint8_t(on & 0xFF);
    parser->SetOnOff(value);
    return Exchange(m_pCmdHelper, *parser) && parser->GetValue() == value;
}

bool CDeviceVorbo::StartKeymap(uint8_t on) {
    CScopeLog trace("CDeviceVorbo::StartKeymap");
    auto parser = std::make_shared<CParserLaunchKeymap>();
    parser->SetOnOff(on);
    return Exchange(m_pCmdHelper, *parser) && parser->GetResult() == 0;
}

bool CDeviceVorbo::GetProfileSize(uint32_t& boardLength, uint32_t& profileLength, uint32_t& defLength) {
    CScopeLog trace("CDeviceVorbo::GetProfileSize");
    auto parser = std::make_shared<CParserGetProfileSize>();
    if (!Exchange(m_pCmdHelper, *parser)) return false;
    boardLength = parser->GetBoardLength();
    profileLength = parser->GetPaLength();
    defLength = parser->GetDefLength();
    return true;
}

bool CDeviceVorbo::TestMacroProfileSize(uint32_t& size) {
    CScopeLog trace("CDeviceVorbo::TestMacroProfileSize");
    auto parser = std::make_shared<CParserGetMacroList>();
    if (!Exchange(m_pCmdHelper, *parser)) return false;
    size = parser->GetMacroProfileSize();
    return true;
}

bool CDeviceVorbo::GetUUID(const wchar_t*& uuid) {
    CScopeLog trace("CDeviceVorbo::GetUUID");
    // One text for every device object, valid until the next successful call.
    static wchar_t text[17];
    auto parser = std::make_shared<CParserGetUUID>();
    if (!Exchange(m_pCmdHelper, *parser)) return false;
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    size_t at = 0;
    for (uint8_t byte : parser->GetUuid()) {
        text[at++] = wchar_t(std::towlower(kDigits[byte >> 4]));
        text[at++] = wchar_t(std::towlower(kDigits[byte & 0x0F]));
    }
    text[at] = L'\0';
    uuid = text;
    return true;
}

bool CDeviceVorbo::GetKvzrVersion(uint8_t& version) {
    CScopeLog trace("CDeviceVorbo::GetKvzrVersion");
    auto parser = std::make_shared<CParserGetKvzrVer>();
    if (!Exchange(m_pCmdHelper, *parser)) return false;
    version = parser->GetVersion();
    m_nKvzrVersion = version;
    LogPrintfA("%s %d, ver(0x%02X)", "CDeviceVorbo::GetKvzrVersion", __LINE__, version);
    return true;
}

bool CDeviceVorbo::SetScreenRecotd(int32_t on) {
    CScopeLog trace("CDeviceVorbo::SetScreenRecotd");
    auto parser = std::make_shared<CParserSetScreenRecord>();
    parser->SetOnOff(on != 0 ? 1 : 0);
    return Exchange(m_pCmdHelper, *parser) && int32_t(parser->GetValue()) == on;
}

bool CDeviceVorbo::GetUsbSwitchStatus_SynchronizationReceiveResponse(uint32_t& status) {
    CScopeLog trace("CDeviceVorbo::GetUsbSwitchStatus_SynchronizationReceiveResponse");
    auto parser = std::make_shared<CParserGetUsbSwitchStatus>();
    if (!Exchange(m_pCmdHelper, *parser)) return false;
    status = parser->GetValue();
    return true;
}
