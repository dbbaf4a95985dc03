// The reports the controller sends of its own accord: input reports, key-down records, the
// screen-record notice and recorded macro frames.
#include "simcontroller/SimController.h"

#include "Wire.h"

namespace simcontroller {
namespace {

void PutBE32(Bytes& bytes, size_t at, uint32_t value) {
    wire::PutBE16(bytes, at, uint16_t(value >> 16));
    wire::PutBE16(bytes, at + 2, uint16_t(value));
}

}  // namespace

Bytes SimController::InputReport(const InputState& state) {
    // Parameters are report bytes 3 to 30; the packet is 32 bytes with its sum.
    Bytes params(28, 0);
    PutBE32(params, 0, state.keys);
    wire::PutBE16(params, 4, uint16_t(state.lx));
    wire::PutBE16(params, 6, uint16_t(state.ly));
    wire::PutBE16(params, 8, uint16_t(state.rx));
    wire::PutBE16(params, 10, uint16_t(state.ry));
    params[12] = state.value15;
    params[13] = state.value16;
    std::copy(state.middle.begin(), state.middle.end(), params.begin() + 14);
    wire::PutBE16(params, 26, state.value29);
    return wire::ShortPacket(0x02, params);
}

Bytes SimController::KeyDownReport(uint32_t keys, uint8_t state) {
    Bytes params(8, 0);
    PutBE32(params, 0, keys);
    params[4] = state;
    return wire::ShortPacket(0x02, params);
}

void SimController::SendInputReport(const InputState& state, milliseconds delay) { SendPacket(InputReport(state), delay); }

void SimController::SendKeyDown(uint32_t keys, uint8_t state, milliseconds delay) {
    SendPacket(KeyDownReport(keys, state), delay);
}

void SimController::SendScreenRecordNotice(uint8_t value, milliseconds delay) {
    SendPacket(wire::ShortPacket(0xFC, Bytes{value}), delay);
}

void SimController::SendMacroRecordFrame(const std::array<uint8_t, 14>& frame, milliseconds delay) {
    SendPacket(wire::ShortPacket(0xFD, Bytes(frame.begin(), frame.end())), delay);
}

}  // namespace simcontroller
