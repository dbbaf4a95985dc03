// The settings the controller keeps: each command reads them with its bare form and changes them with
// its parameters, and the answer has the same form either way.
#include "Firmware.h"

#include "Wire.h"

#include <algorithm>

namespace simcontroller {
namespace {

using namespace wire;

// Command, the parameter count of its answer, and what a fresh controller holds.
struct SettingRow {
    uint8_t command;
    Bytes initial;
};

const std::vector<SettingRow>& SettingRows() {
    static const std::vector<SettingRow> rows = {
        {0x04, {0x64, 0x00}},                    // power: battery level in percent first, then charging
        {0x19, {0x00}},                          // test mode
        {0xD2, {0x00}},                          // key-pressed reports on or off
        {0xD4, {0x00, 0x00, 0x00}},              // gamepad mode
        {0xE1, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00}},  // mode information
        {0xF6, {0x01, 0x00}},                    // report rate
        {0xF7, {0x01, 0x00, 0x00}},              // stick step accuracy: flag, value low byte first
        {0xF8, {0x00, 0x00, 0x00}},              // smart start/stop, smart trigger lock, third flag
        {0xFA, {0x00}},                          // wireless
    };
    return rows;
}

Bytes Params(const Bytes& packet) { return Bytes(packet.begin() + 3, packet.begin() + (packet[1] - 1)); }

}  // namespace

Bytes Firmware::Setting(uint8_t command) const {
    if (auto found = m_settings.find(command); found != m_settings.end()) return found->second;
    for (const SettingRow& row : SettingRows())
        if (row.command == command) return row.initial;
    return {};
}

std::vector<uint8_t> Firmware::SettingCommands() {
    std::vector<uint8_t> commands;
    for (const SettingRow& row : SettingRows())
        commands.push_back(row.command);
    return commands;
}

void Firmware::SetSetting(uint8_t command, Bytes value) { m_settings[command] = std::move(value); }

std::optional<Firmware::Answered> Firmware::AnswerSetting(const Bytes& packet) {
    const uint8_t command = packet[2];
    const size_t length = packet[1];
    const Bytes params = Params(packet);
    Answered answer;
    auto reply = [&](const Bytes& value) { answer.packets.push_back(ShortPacket(command, value)); };
    auto take = [&](size_t count) {
        // The parameters given replace the first ones kept; the others stay.
        Bytes value = Setting(command);
        value.resize(std::max(value.size(), count), 0);
        std::copy_n(params.begin(), std::min(count, params.size()), value.begin());
        m_settings[command] = value;
        return value;
    };
    switch (command) {
    case 0x04:
    case 0xFA:
        reply(Setting(command));
        return answer;
    case 0x1A:  // reset: every setting back as it came
        m_settings.clear();
        m_usbSwitch = 0;
        m_connection.reset();
        reply({0x00});
        return answer;
    case 0x1B:  // calibration of the two parts asked for, then the result
        if (params.size() != 2) return std::nullopt;
        reply({params[0], params[1], 0x00});
        return answer;
    case 0xD2:
        if (params.size() != 1) return std::nullopt;
        take(1);
        reply({0x00});
        return answer;
    case 0xD4:
    case 0xE1:
    case 0xF6:
        if (!params.empty()) take(params.size());
        reply(Setting(command));
        return answer;
    case 0xF7:
        if (length == 4) {
            // Models whose switch answers this form keep the connection switch here instead.
            if (m_model.usbSwitchReplyLength == 5) reply({m_usbSwitch});
            else {
                const Bytes kept = Setting(0xF7);
                reply(Bytes(kept.begin(), kept.begin() + 3));
            }
        } else if (params.size() == 3 || params.size() == 4) {
            m_settings[0xF7] = params;
            reply(params);
        } else {
            return std::nullopt;
        }
        return answer;
    case 0xF8:
        if (params.size() == 1) {  // the connection switch
            m_usbSwitch = params[0];
            if (m_model.switchesConnection) m_connection = m_usbSwitch;
            reply({m_usbSwitch});
        } else if (params.empty() || params.size() == 3) {
            if (!params.empty()) take(3);
            reply(Setting(0xF8));
        } else {
            return std::nullopt;
        }
        return answer;
    case 0xFC:  // macro recording: started with its parameters, stopped with 00; neither is answered
        if (params.size() == 7 && params[0] == 0x01)
            m_recording = Bytes(params.begin() + 1, params.end());
        else if (params.size() == 1 && params[0] == 0x00)
            m_recording.reset();
        else
            return std::nullopt;
        return answer;
    default:
        return std::nullopt;
    }
}

}  // namespace simcontroller
