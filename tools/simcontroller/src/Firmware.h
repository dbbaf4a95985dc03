#pragma once
// The controller's firmware: takes the reports the host writes, puts long packets back together,
// checks them, acts on each command and gives the answer, from its own memory.
#include "simcontroller/SimController.h"

#include <map>
#include <optional>
#include <span>

namespace simcontroller {

class Firmware {
public:
    struct Accepted {
        FrameVerdict verdict;
        std::optional<Bytes> command;  // set when the report completed a command
    };
    struct Answered {
        std::vector<Bytes> packets;
        bool leaveBus = false;  // the controller leaves for its upgrade disk after this command
    };

    explicit Firmware(const ModelSpec& model);

    Accepted Accept(std::span<const uint8_t> report);
    Answered Answer(const Bytes& command);
    // Forgets a long packet under way.
    void DropIncoming() { m_incoming.reset(); }
    // Power comes back: the working profile is the saved one, nothing is under way.
    void PowerCycle();

    const Bytes& Profile() const { return m_profile; }
    void SetProfile(Bytes image);
    // Why an image would not be taken as the stored profile; empty when it would.
    static std::string ImageFault(const ModelSpec& model, std::span<const uint8_t> image);
    // The image, as it is, as the working and saved profile: as if written and saved before.
    void LoadProfile(const Bytes& image) { m_profile = m_saved = image; }
    const Bytes& SavedProfile() const { return m_saved; }
    Bytes MacroSlot(uint8_t index) const;
    const Bytes& UpgradeData() const { return m_upgrade.data; }
    // The parameter bytes of a setting command as the controller keeps them (empty when it has none).
    Bytes Setting(uint8_t command) const;
    static std::vector<uint8_t> SettingCommands();  // the commands Setting answers for
    void SetSetting(uint8_t command, Bytes value);
    uint8_t UsbSwitchStatus() const { return m_usbSwitch; }
    // The trigger parameters and repeat value of the macro recording under way, if one is.
    std::optional<Bytes> MacroRecording() const { return m_recording; }

private:
    struct Incoming {
        uint8_t command = 0;
        uint8_t nextIndex = 2;
        Bytes payload;
        std::optional<size_t> expected;
    };
    struct Upgrade {
        bool active = false;
        uint16_t sum = 0;
        uint16_t length = 0;
        Bytes data;
    };

    Accepted AcceptShort(std::span<const uint8_t> report);
    Accepted AcceptFrame(std::span<const uint8_t> report);
    Answered AnswerShort(const Bytes& packet);
    Answered AnswerLong(const Bytes& packet);
    Bytes ModeReply() const;
    // The settings the controller keeps and answers (FirmwareSettings.cpp); nothing for other commands.
    std::optional<Answered> AnswerSetting(const Bytes& packet);
    bool StoreProfile(std::span<const uint8_t> image);
    bool StoreMacro(std::span<const uint8_t> payload);
    void SealSlot(Bytes& slot) const;

    ModelSpec m_model;
    Bytes m_profile;
    Bytes m_saved;
    std::map<uint8_t, Bytes> m_macros;
    std::optional<Incoming> m_incoming;
    Upgrade m_upgrade;
    std::map<uint8_t, Bytes> m_settings;
    uint8_t m_usbSwitch = 0;
    // The connection a switch command chose (ModelSpec::switchesConnection); none: the model's own form.
    std::optional<uint8_t> m_connection;
    std::optional<Bytes> m_recording;
};

}  // namespace simcontroller
