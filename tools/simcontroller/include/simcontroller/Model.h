#pragma once
// What a simulated controller is: its USB identity, its HID report size and what its firmware answers.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace simcontroller {

using Bytes = std::vector<uint8_t>;

// The two forms of the mode reply (command 0xE2): 16 bytes with the mark at 6 to 14, or 19 bytes
// with the mark at 9 to 17.
enum class ModeReplyForm { Short16, Long19 };

struct ModelSpec {
    std::string name;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t bcdDevice = 0x0100;
    std::string manufacturer;
    std::string product;
    std::string serial;

    std::string mark;  // up to nine characters, sent in the mode reply
    ModeReplyForm modeReply = ModeReplyForm::Short16;
    // The version bytes of the mode reply: bytes 3 and 4 of the short form, 3, 5 and 7 of the long.
    std::array<uint8_t, 3> version{};
    uint8_t kvzrVersion = 0x37;     // profile protocol code, 0x34 to 0x37
    uint16_t profileSize = 484;     // the profile image the controller stores: 240, 280 or 484 bytes
    std::array<uint16_t, 3> profilePartLengths{};  // the three lengths of the 0xD3 reply
    uint16_t macroSlotSize = 220;   // payload of one stored macro definition (the 0xD9 reply)
    // Length of the reply to A5 04 F7: 5 (connection switch status) or 7 (stick step precision).
    uint8_t usbSwitchReplyLength = 7;
    // A5 05 F8 v switches the controller's USB connection, and so the part that answers: after 0 the
    // mode reply comes in the short form (a four-digit version), after 1 in the long form (six digits).
    // ModeSwitch takes the controller off the bus and back, as the switch does.
    bool switchesConnection = false;
    std::array<uint8_t, 8> uuid{};

    // USB shape: one HID interface with an interrupt IN and an interrupt OUT endpoint.
    uint16_t reportSize = 64;       // Report Count of the report descriptor (8-bit reports)
    uint16_t usagePage = 0xFFB1;
    uint8_t interfaceNumber = 0;
    uint8_t endpointIn = 0x83;
    uint8_t endpointOut = 0x03;
    // The report descriptor, when a test wants another than the one built from reportSize.
    std::optional<Bytes> reportDescriptor;
    bool stallReportDescriptor = false;
    // The kernel's HID driver holds the interface until the host detaches it.
    bool kernelDriverBound = true;
};

// The controllers of the normal-mode USB ids, one model per id.
const std::vector<ModelSpec>& KnownModels();
std::optional<ModelSpec> ModelByUsbId(uint16_t vendorId, uint16_t productId);

}  // namespace simcontroller
