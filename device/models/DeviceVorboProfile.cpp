// Profile images and macro definitions: converted to the controller's big-endian form with their length
// and CRC filled on the way out, and back to host order on the way in. The caller's data is never
// changed, and a failed read leaves the caller's buffer as it was.
#include "models/DeviceVorbo.h"

#include <algorithm>
#include <cstring>

#include "Log.h"
#include "models/ProfileWire.h"
#include "models/DeviceVorboExchange.h"
#include "protocol/Parsers.h"

using vorbo::Exchange;

namespace {

const uint8_t* Bytes(const auto& set) { return reinterpret_cast<const uint8_t*>(&set); }
uint8_t* Bytes(auto& set) { return reinterpret_cast<uint8_t*>(&set); }

uint16_t BigEndian16(const uint8_t* at) { return uint16_t((at[0] << 8) | at[1]); }

// Where set.pa.sensor_r_key lies in each image form that logs it.
size_t SensorKeyOffset(uint8_t kvzrVersion) {
    switch (kvzrVersion) {
    case 0x35: return 38;
    case 0x36: return 81;
    case 0x37: return 285;
    default: return 0;
    }
}

} // namespace

template <typename Parser> bool CDeviceVorbo::ReadProfile(uint8_t kvzrVersion, uint8_t* image, size_t size) {
    auto parser = std::make_shared<Parser>();
    if (!Exchange(m_pCmdHelper, *parser)) return false;
    auto accepted = parser->GetImage();
    if (accepted.size() != size || !profile_wire::SwapFields(kvzrVersion, accepted.data(), accepted.size()))
        return false;
    std::copy(accepted.begin(), accepted.end(), image);
    return true;
}

template <typename Parser>
bool CDeviceVorbo::WriteProfile(uint8_t kvzrVersion, const uint8_t* image, size_t size) {
    auto parser = std::make_shared<Parser>();
    std::vector<uint8_t> packet = profile_wire::ProfileWritePacket(kvzrVersion, image, size);
    auto target = parser->GetImage();
    if (packet.size() != target.size() + 4) return false;
    std::copy(packet.begin() + 4, packet.end(), target.begin());
    return Exchange(m_pCmdHelper, *parser) && parser->GetResult() == 0;
}

bool CDeviceVorbo::SendProfileOnly(uint8_t kvzrVersion, const uint8_t* image, size_t size, const char* form) {
    std::vector<uint8_t> packet = profile_wire::ProfileWritePacket(kvzrVersion, image, size);
    if (packet.empty()) return false;
    if (size_t at = SensorKeyOffset(kvzrVersion)) {
        LogPrintfA("set.pa.sensor_r_key[0] (%d)", int(image[at]));
        LogPrintfA("set.pa.sensor_r_key[1] (%d)", int(image[at + 1]));
        LogPrintfA("structSetBaseProfile_%s_RequestThis.set.pa.sensor_r_key[0] (%d)", form, int(packet[4 + at]));
        LogPrintfA("structSetBaseProfile_%s_RequestThis.set.pa.sensor_r_key[1] (%d)", form, int(packet[4 + at + 1]));
    }
    if (!m_pCmdHelper) {
        SetLastError(ERROR_NOT_READY);
        return false;
    }
    // A write the transport cancelled did not reach the controller.
    return m_pCmdHelper->SendCmdOnlyNoWait(packet.data(), uint16_t(packet.size()));
}

template <typename Parser> bool CDeviceVorbo::WriteMacro(uint8_t index, const gamepad_def_t& def, bool frames220) {
    using profile_wire::MacroFrameForm;
    std::vector<uint8_t> packet =
        profile_wire::MacroDefWritePacket(index, def, frames220 ? MacroFrameForm::Frames220 : MacroFrameForm::FramesV35);
    auto parser = std::make_shared<Parser>();
    return Exchange(m_pCmdHelper, *parser, packet) && parser->GetResult() == 0;
}

bool CDeviceVorbo::GetBaseProfile_240_v34(gamepad_set_240_v34_t& set) {
    CScopeLog trace("CDeviceVorbo::GetBaseProfile_240_v34");
    return ReadProfile<CParserGetBaseProfile_240_v34>(0x34, Bytes(set), sizeof set);
}

bool CDeviceVorbo::SetBaseProfile_240_v34(const gamepad_set_240_v34_t& set) {
    CScopeLog trace("CDeviceVorbo::SetBaseProfile_240_v34");
    return WriteProfile<CParserSetBaseProfile_240_v34>(0x34, Bytes(set), sizeof set);
}

bool CDeviceVorbo::GetBaseProfile_240_v35(gamepad_set_240_v35_t& set) {
    CScopeLog trace("CDeviceVorbo::GetBaseProfile_240_v35");
    return ReadProfile<CParserGetBaseProfile_240_v35>(0x35, Bytes(set), sizeof set);
}

bool CDeviceVorbo::SetBaseProfile_240_v35(const gamepad_set_240_v35_t& set) {
    CScopeLog trace("CDeviceVorbo::SetBaseProfile_240_v35");
    return WriteProfile<CParserSetBaseProfile_240_v35>(0x35, Bytes(set), sizeof set);
}

bool CDeviceVorbo::GetBaseProfile_280_v36(gamepad_set_280_v36_t& set) {
    CScopeLog trace("CDeviceVorbo::GetBaseProfile_280_v36");
    return ReadProfile<CParserGetBaseProfile_280_v36>(0x36, Bytes(set), sizeof set);
}

bool CDeviceVorbo::SetBaseProfile_280_v36(const gamepad_set_280_v36_t& set) {
    CScopeLog trace("CDeviceVorbo::SetBaseProfile_280_v36");
    return WriteProfile<CParserSetBaseProfile_280_v36>(0x36, Bytes(set), sizeof set);
}

bool CDeviceVorbo::GetBaseProfile_484_v37(gamepad_set_484_v37_t& set) {
    CScopeLog trace("CDeviceVorbo::GetBaseProfile_484_v37");
    return ReadProfile<CParserGetBaseProfile_484_v37>(0x37, Bytes(set), sizeof set);
}

bool CDeviceVorbo::SetBaseProfile_484_v37(const gamepad_set_484_v37_t& set) {
    CScopeLog trace("CDeviceVorbo::SetBaseProfile_484_v37");
    return WriteProfile<CParserSetBaseProfile_484_v37>(0x37, Bytes(set), sizeof set);
}

bool CDeviceVorbo::SetBaseProfile_240_v34_SendOnly(const gamepad_set_240_v34_t& set) {
    CScopeLog trace("CDeviceVorbo::SetBaseProfile_240_v34_SendOnly");
    return SendProfileOnly(0x34, Bytes(set), sizeof set, "240_v34");
}

bool CDeviceVorbo::SetBaseProfile_240_v35_SendOnly(const gamepad_set_240_v35_t& set) {
    CScopeLog trace("CDeviceVorbo::SetBaseProfile_240_v35_SendOnly");
    return SendProfileOnly(0x35, Bytes(set), sizeof set, "240_v35");
}

bool CDeviceVorbo::SetBaseProfile_280_v36_SendOnly(const gamepad_set_280_v36_t& set) {
    CScopeLog trace("CDeviceVorbo::SetBaseProfile_280_v36_SendOnly");
    return SendProfileOnly(0x36, Bytes(set), sizeof set, "280_v36");
}

bool CDeviceVorbo::SetBaseProfile_484_v37_SendOnly(const gamepad_set_484_v37_t& set) {
    CScopeLog trace("CDeviceVorbo::SetBaseProfile_484_v37_SendOnly");
    return SendProfileOnly(0x37, Bytes(set), sizeof set, "484_v37");
}

bool CDeviceVorbo::GetDefProfile_220(uint8_t index, gamepad_def_t& def) {
    CScopeLog trace("CDeviceVorbo::GetDefProfile_220");
    auto parser = std::make_shared<CParserGetDefProfile>();
    parser->SetIndex(index);
    if (!Exchange(m_pCmdHelper, *parser)) return false;
    gamepad_def_t read;
    const uint16_t crc = parser->GetCrc(), length = parser->GetDefLength(), loop = parser->GetLoopTime();
    std::memcpy(read.head.crc, &crc, sizeof crc);
    std::memcpy(read.head.len, &length, sizeof length);
    std::memcpy(&read.head.lead, parser->GetLead().data(), 4);
    std::memcpy(read.head.loopTime, &loop, sizeof loop);
    // The key words come back to host order, as the writes sent them big-endian.
    for (const CParserGetDefProfile::Entry& entry : parser->GetEntries()) {
        gamepad_def_frame_220_t frame;
        std::memcpy(frame.time, entry.data(), 2);
        const uint32_t key = uint32_t(BigEndian16(entry.data() + 2)) << 16 | BigEndian16(entry.data() + 4);
        std::memcpy(frame.keyWord, &key, sizeof key);
        read.frames_220.push_back(frame);
    }
    def = std::move(read);
    return true;
}

bool CDeviceVorbo::SetDefProfile_220(uint8_t index, const gamepad_def_t& def) {
    CScopeLog trace("CDeviceVorbo::SetDefProfile_220");
    return WriteMacro<CParserSetDefProfile>(index, def, true);
}

bool CDeviceVorbo::SetDefProfile_v35(uint8_t index, const gamepad_def_t& def) {
    CScopeLog trace("CDeviceVorbo::SetDefProfile_v35");
    return WriteMacro<CParserSetDefProfilev35>(index, def, false);
}

bool CDeviceVorbo::SetDefProfile_v35_SendOnly(uint8_t index, const gamepad_def_t& def) {
    CScopeLog trace("CDeviceVorbo::SetDefProfile_v35_SendOnly");
    std::vector<uint8_t> packet = profile_wire::MacroDefWritePacket(index, def, profile_wire::MacroFrameForm::FramesV35);
    if (!m_pCmdHelper) {
        SetLastError(ERROR_NOT_READY);
        return false;
    }
    return m_pCmdHelper->SendCmdOnlyNoWait(packet.data(),
                                           uint16_t(std::min<size_t>(packet.size(), UINT16_MAX)));
}
