#include "simcontroller/GamePad.h"

#include "SysfsCommon.h"
#include "simcontroller/Testbed.h"

#include <umockdev.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <linux/input.h>
#include <map>
#include <mutex>
#include <sys/time.h>
#include <vector>

namespace simcontroller {
namespace {

using sysfs::Format;

constexpr const char* kWhat = "game pad";
constexpr const char* kName = "Korvane Test Pad";
constexpr unsigned kVendor = 0x2e8a, kProduct = 0x10c7, kVersion = 0x0111;
constexpr unsigned kEventNumber = 20;  // input major 13, event minors from 64
constexpr const char* kSysPath = "/devices/virtual/input/input20";

struct KeyButton {
    SimGamePad::Button button;
    const char* name;
    unsigned code;  // a key code, or 0 for a hat direction
};

constexpr KeyButton kButtons[] = {
    {SimGamePad::Button::A, "a", BTN_SOUTH},
    {SimGamePad::Button::B, "b", BTN_EAST},
    // As the common pad drivers send them: X and Y by their letters, not their places (BTN_X is
    // BTN_NORTH's code), which is what joystick libraries map.
    {SimGamePad::Button::X, "x", BTN_X},
    {SimGamePad::Button::Y, "y", BTN_Y},
    {SimGamePad::Button::LeftShoulder, "lb", BTN_TL},
    {SimGamePad::Button::RightShoulder, "rb", BTN_TR},
    {SimGamePad::Button::Back, "back", BTN_SELECT},
    {SimGamePad::Button::Start, "start", BTN_START},
    {SimGamePad::Button::Guide, "guide", BTN_MODE},
    {SimGamePad::Button::LeftStick, "ls", BTN_THUMBL},
    {SimGamePad::Button::RightStick, "rs", BTN_THUMBR},
    {SimGamePad::Button::DpadUp, "dpad-up", 0},
    {SimGamePad::Button::DpadDown, "dpad-down", 0},
    {SimGamePad::Button::DpadLeft, "dpad-left", 0},
    {SimGamePad::Button::DpadRight, "dpad-right", 0},
};

struct Axis {
    unsigned code;
    input_absinfo info;
};

// Sticks, triggers and the hat, as an evdev pad driver reports them.
constexpr Axis kAxes[] = {
    {ABS_X, {0, -32768, 32767, 16, 128, 0}},  {ABS_Y, {0, -32768, 32767, 16, 128, 0}},
    {ABS_Z, {0, 0, 255, 0, 0, 0}},            {ABS_RX, {0, -32768, 32767, 16, 128, 0}},
    {ABS_RY, {0, -32768, 32767, 16, 128, 0}}, {ABS_RZ, {0, 0, 255, 0, 0, 0}},
    {ABS_HAT0X, {0, -1, 1, 0, 0, 0}},         {ABS_HAT0Y, {0, -1, 1, 0, 0, 0}},
};

std::vector<uint8_t> Bits(std::initializer_list<unsigned> codes, unsigned max) {
    std::vector<uint8_t> bits(max / 8 + 1);
    for (unsigned code : codes) bits[code / 8] |= uint8_t(1u << (code % 8));
    return bits;
}

std::vector<uint8_t> KeyBits() {
    std::vector<uint8_t> bits(KEY_MAX / 8 + 1);
    for (const KeyButton& b : kButtons)
        if (b.code) bits[b.code / 8] |= uint8_t(1u << (b.code % 8));
    return bits;
}

std::vector<uint8_t> AbsBits() {
    std::vector<uint8_t> bits(ABS_MAX / 8 + 1);
    for (const Axis& a : kAxes) bits[a.code / 8] |= uint8_t(1u << (a.code % 8));
    return bits;
}

// A bit mask as sysfs prints it: hex words of the native long, most significant first.
std::string SysfsMask(const std::vector<uint8_t>& bits) {
    std::vector<unsigned long> words((bits.size() + sizeof(long) - 1) / sizeof(long));
    std::memcpy(words.data(), bits.data(), bits.size());
    while (words.size() > 1 && words.back() == 0) words.pop_back();
    std::string text;
    for (auto it = words.rbegin(); it != words.rend(); ++it)
        text += (text.empty() ? Format("%lx", *it) : Format(" %016lx", *it));
    return text;
}

input_event Event(unsigned type, unsigned code, int value) {
    input_event e{};
    timeval now{};
    gettimeofday(&now, nullptr);
    e.input_event_sec = now.tv_sec;
    e.input_event_usec = now.tv_usec;
    e.type = uint16_t(type);
    e.code = uint16_t(code);
    e.value = value;
    return e;
}

}  // namespace

struct SimGamePad::State {
    Testbed& testbed;
    UMockdevIoctlBase* handler = nullptr;
    std::string devnode;
    std::mutex lock;
    std::vector<uint8_t> keys = std::vector<uint8_t>(KEY_MAX / 8 + 1);
    int hatX = 0, hatY = 0;
    bool dpadUp = false, dpadDown = false, dpadLeft = false, dpadRight = false;

    struct Reader {
        UMockdevIoctlClient* client;
        std::deque<std::vector<input_event>> batches;
        bool pollEnds = false;  // the last read gave a batch: the next one ends the reader's poll
    };
    std::map<UMockdevIoctlClient*, Reader> readers;

    explicit State(Testbed& bed) : testbed(bed) {}

    Reader& ReaderFor(UMockdevIoctlClient* client) {
        auto found = readers.find(client);
        if (found != readers.end()) return found->second;
        g_object_ref(client);
        return readers.emplace(client, Reader{client, {}, false}).first->second;
    }

    void Prune() {
        for (auto it = readers.begin(); it != readers.end();) {
            if (umockdev_ioctl_client_get_connected(it->first)) {
                ++it;
                continue;
            }
            g_object_unref(it->first);
            it = readers.erase(it);
        }
    }

    void Broadcast(std::vector<input_event> batch) {
        batch.push_back(Event(EV_SYN, SYN_REPORT, 0));
        std::lock_guard g(lock);
        Prune();
        for (auto& [client, reader] : readers) reader.batches.push_back(batch);
    }

    long Ioctl(unsigned long request, UMockdevIoctlData* arg, int& error);
    long Read(UMockdevIoctlClient* client, UMockdevIoctlData* arg, int& error);
    void Set(Button button, bool down);
};

namespace {

// Copies the bytes into the reader's buffer of `size`; how many went.
long CopyOut(UMockdevIoctlData* arg, size_t size, const void* bytes, size_t length, int& error) {
    const size_t n = std::min(size, length);
    if (n == 0) return 0;
    UMockdevIoctlData* out = umockdev_ioctl_data_resolve(arg, 0, size, nullptr);
    if (!out) {
        error = EFAULT;
        return -1;
    }
    std::memcpy(out->data, bytes, n);
    umockdev_ioctl_data_unref(out);
    return long(n);
}

gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
    auto* state = static_cast<SimGamePad::State*>(data);
    int error = 0;
    const long result = state->Ioctl(umockdev_ioctl_client_get_request(client), umockdev_ioctl_client_get_arg(client),
                                     error);
    umockdev_ioctl_client_complete(client, result, error);
    return TRUE;
}

gboolean OnRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
    auto* state = static_cast<SimGamePad::State*>(data);
    int error = 0;
    const long result = state->Read(client, umockdev_ioctl_client_get_arg(client), error);
    umockdev_ioctl_client_complete(client, result, error);
    return TRUE;
}

gboolean OnWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer) {
    // Force feedback and LEDs are not offered; a write of events is taken and dropped.
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    umockdev_ioctl_client_complete(client, arg ? arg->data_len : 0, 0);
    return TRUE;
}

}  // namespace

long SimGamePad::State::Ioctl(unsigned long request, UMockdevIoctlData* arg, int& error) {
    if (_IOC_TYPE(request) != 'E') {
        error = ENOTTY;
        return -1;
    }
    const unsigned nr = _IOC_NR(request);
    const size_t size = _IOC_SIZE(request);
    const bool reads = _IOC_DIR(request) == _IOC_READ;
    if (reads && nr == _IOC_NR(EVIOCGVERSION)) {
        const int version = EV_VERSION;
        return CopyOut(arg, size, &version, sizeof version, error) < 0 ? -1 : 0;
    }
    if (reads && nr == _IOC_NR(EVIOCGID)) {
        const input_id id{BUS_USB, uint16_t(kVendor), uint16_t(kProduct), uint16_t(kVersion)};
        return CopyOut(arg, size, &id, sizeof id, error) < 0 ? -1 : 0;
    }
    if (reads && nr == 0x06)  // EVIOCGNAME
        return CopyOut(arg, size, kName, std::strlen(kName) + 1, error);
    if (reads && (nr == 0x07 || nr == 0x08)) {  // EVIOCGPHYS, EVIOCGUNIQ
        const std::string text = nr == 0x07 ? "usb-0000:00:14.0-9/input0" : "";
        return CopyOut(arg, size, text.c_str(), text.size() + 1, error);
    }
    if (reads && (nr == 0x09 || nr == 0x19 || nr == 0x1a || nr == 0x1b)) {  // properties, LEDs, sounds, switches
        const std::vector<uint8_t> none(size);
        return CopyOut(arg, size, none.data(), none.size(), error);
    }
    if (reads && nr == 0x18) {  // EVIOCGKEY: the keys held now
        std::lock_guard g(lock);
        return CopyOut(arg, size, keys.data(), keys.size(), error);
    }
    if (reads && nr >= 0x20 && nr < 0x20 + EV_MAX) {  // EVIOCGBIT
        std::vector<uint8_t> bits;
        switch (nr - 0x20) {
        case 0: bits = Bits({EV_SYN, EV_KEY, EV_ABS}, EV_MAX); break;
        case EV_KEY: bits = KeyBits(); break;
        case EV_ABS: bits = AbsBits(); break;
        default: bits.assign(size, 0); break;
        }
        return CopyOut(arg, size, bits.data(), bits.size(), error);
    }
    if (reads && nr >= 0x40 && nr < 0x40 + ABS_CNT) {  // EVIOCGABS
        for (const Axis& axis : kAxes) {
            if (axis.code != nr - 0x40) continue;
            input_absinfo info = axis.info;
            std::lock_guard g(lock);
            if (axis.code == ABS_HAT0X) info.value = hatX;
            if (axis.code == ABS_HAT0Y) info.value = hatY;
            return CopyOut(arg, size, &info, sizeof info, error) < 0 ? -1 : 0;
        }
        error = EINVAL;
        return -1;
    }
    if (_IOC_DIR(request) == _IOC_WRITE && (nr == 0x90 || nr == 0xa0))  // EVIOCGRAB, EVIOCSCLOCKID
        return 0;
    error = EINVAL;
    return -1;
}

long SimGamePad::State::Read(UMockdevIoctlClient* client, UMockdevIoctlData* arg, int& error) {
    std::lock_guard g(lock);
    Prune();
    Reader& reader = ReaderFor(client);
    if (reader.pollEnds || reader.batches.empty()) {
        reader.pollEnds = false;
        error = EAGAIN;
        return -1;
    }
    const size_t room = size_t(arg->data_len) / sizeof(input_event);
    std::vector<input_event>& batch = reader.batches.front();
    if (room == 0) {
        error = EINVAL;
        return -1;
    }
    const size_t n = std::min(room, batch.size());
    umockdev_ioctl_data_update(arg, 0, reinterpret_cast<guint8*>(batch.data()), gint(n * sizeof(input_event)));
    batch.erase(batch.begin(), batch.begin() + long(n));
    if (batch.empty()) {
        reader.batches.pop_front();
        reader.pollEnds = true;
    }
    return long(n * sizeof(input_event));
}

SimGamePad::SimGamePad(Testbed& testbed) : m_state(std::make_shared<State>(testbed)) {
    State& s = *m_state;
    s.devnode = Format("/dev/input/event%u", kEventNumber);
    s.handler = umockdev_ioctl_base_new();
    g_signal_connect(s.handler, "handle-ioctl", G_CALLBACK(OnIoctl), &s);
    g_signal_connect(s.handler, "handle-read", G_CALLBACK(OnRead), &s);
    g_signal_connect(s.handler, "handle-write", G_CALLBACK(OnWrite), &s);

    std::lock_guard testbedLock(testbed.Lock());
    UMockdevTestbed* bed = testbed.Handle();
    try {
        sysfs::AttachIoctl(bed, s.devnode, s.handler, kWhat);
        const std::string ids = Format("3/%x/%x/%x", kVendor, kProduct, kVersion);
        const std::string capabilities = "A: capabilities/ev=" + SysfsMask(Bits({EV_SYN, EV_KEY, EV_ABS}, EV_MAX)) +
                                         "\nA: capabilities/key=" + SysfsMask(KeyBits()) +
                                         "\nA: capabilities/abs=" + SysfsMask(AbsBits()) +
                                         "\nA: capabilities/rel=0\nA: capabilities/ff=0\nA: capabilities/msc=0\n";
        const std::string input = std::string("P: ") + kSysPath + "\nE: SUBSYSTEM=input\nE: PRODUCT=" + ids +
                                  "\nE: NAME=\"" + kName + "\"\nE: ID_INPUT=1\nE: ID_INPUT_JOYSTICK=1\n" +
                                  "A: name=" + kName + "\\n\n" + capabilities +
                                  Format("A: id/bustype=%04x\\n\nA: id/vendor=%04x\\n\nA: id/product=%04x\\n\n"
                                         "A: id/version=%04x\\n\n",
                                         unsigned(BUS_USB), kVendor, kProduct, kVersion) +
                                  "\n";
        const std::string event = std::string("P: ") + kSysPath + Format("/event%u\n", kEventNumber) +
                                  "N: " + s.devnode.substr(5) + "\nE: SUBSYSTEM=input\nE: DEVNAME=" + s.devnode +
                                  Format("\nE: MAJOR=13\nE: MINOR=%u\n", 64 + kEventNumber) +
                                  "E: ID_INPUT=1\nE: ID_INPUT_JOYSTICK=1\n" +
                                  Format("A: dev=13:%u\\n\n", 64 + kEventNumber) + "\n";
        sysfs::AddRecord(bed, input + event, kWhat);
        umockdev_testbed_uevent(bed, ("/sys" + std::string(kSysPath)).c_str(), "add");
        umockdev_testbed_uevent(bed, ("/sys" + std::string(kSysPath) + Format("/event%u", kEventNumber)).c_str(),
                                "add");
    } catch (...) {
        g_object_unref(s.handler);
        throw;
    }
}

SimGamePad::~SimGamePad() {
    State& s = *m_state;
    {
        std::lock_guard testbedLock(s.testbed.Lock());
        umockdev_testbed_detach_ioctl(s.testbed.Handle(), s.devnode.c_str(), nullptr);
    }
    g_signal_handlers_disconnect_by_data(s.handler, &s);
    g_object_unref(s.handler);
    std::lock_guard g(s.lock);
    for (auto& [client, reader] : s.readers) g_object_unref(client);
    s.readers.clear();
}

std::optional<SimGamePad::Button> SimGamePad::ButtonNamed(const std::string& name) {
    for (const KeyButton& b : kButtons)
        if (name == b.name) return b.button;
    return std::nullopt;
}

const char* SimGamePad::ButtonNames() {
    return "a b x y lb rb back start guide ls rs dpad-up dpad-down dpad-left dpad-right";
}

void SimGamePad::Press(Button button) { m_state->Set(button, true); }

void SimGamePad::Release(Button button) { m_state->Set(button, false); }

void SimGamePad::State::Set(Button button, bool down) {
    std::vector<input_event> batch;
    {
        std::lock_guard g(lock);
        const KeyButton& b = *std::find_if(std::begin(kButtons), std::end(kButtons),
                                           [&](const KeyButton& k) { return k.button == button; });
        if (b.code) {
            if (down) keys[b.code / 8] |= uint8_t(1u << (b.code % 8));
            else keys[b.code / 8] &= uint8_t(~(1u << (b.code % 8)));
            batch.push_back(Event(EV_KEY, b.code, down));
        } else {
            (button == Button::DpadUp     ? dpadUp
             : button == Button::DpadDown ? dpadDown
             : button == Button::DpadLeft ? dpadLeft
                                          : dpadRight) = down;
            hatX = int(dpadRight) - int(dpadLeft);
            hatY = int(dpadDown) - int(dpadUp);
            batch = {Event(EV_ABS, ABS_HAT0X, hatX), Event(EV_ABS, ABS_HAT0Y, hatY)};
        }
    }
    Broadcast(std::move(batch));
}

std::string SimGamePad::DeviceNode() const { return m_state->devnode; }

std::string SimGamePad::Name() const { return kName; }

}  // namespace simcontroller
