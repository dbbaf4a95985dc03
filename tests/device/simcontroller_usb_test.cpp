// The simulated controller as the host sees it through the real libusb: descriptors, claiming, the
// exchange of every command, long packets in both directions, and the scripted faults.
#include "protocol/PacketFormat.h"
#include "protocol/Parsers.h"
#include "protocol/RecvPacket.h"
#include "protocol/SendPacket.h"
#include "protocol/Utils.h"
#include "simcontroller/SimController.h"

#include <gtest/gtest.h>
#include <libusb.h>

#include <fcntl.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace {

using simcontroller::Bytes;
using simcontroller::FrameVerdict;
using simcontroller::ModelByUsbId;
using simcontroller::ModelSpec;
using simcontroller::Reaction;
using simcontroller::SimController;
using simcontroller::Testbed;
using simcontroller::TrafficEntry;
using std::chrono::milliseconds;

constexpr int kReport = 64;
constexpr unsigned kWait = 5000;

ModelSpec Model(uint16_t vid, uint16_t pid) {
    std::optional<ModelSpec> model = ModelByUsbId(vid, pid);
    EXPECT_TRUE(model.has_value());
    return model.value_or(ModelSpec{});
}

class SimulatedController : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Testbed::PreloadActive()) << "run with LD_PRELOAD=libumockdev-preload.so.0";
    }
    void TearDown() override {
        if (m_handle) libusb_close(m_handle);
        if (m_context) libusb_exit(m_context);
        m_sim.reset();
    }

    void Attach(ModelSpec model) {
        m_sim = std::make_unique<SimController>(m_testbed, std::move(model));
        ASSERT_EQ(libusb_init(&m_context), 0);
    }
    // Opens the controller by its ids and claims its interface, taking it from the HID driver.
    void Open() {
        m_handle = libusb_open_device_with_vid_pid(m_context, m_sim->Model().vendorId, m_sim->Model().productId);
        ASSERT_NE(m_handle, nullptr);
        ASSERT_EQ(libusb_detach_kernel_driver(m_handle, 0), 0);
        ASSERT_EQ(libusb_claim_interface(m_handle, 0), 0);
    }
    int Write(const Bytes& bytes, unsigned timeout = kWait) {
        Bytes report(bytes);
        report.resize(std::max<size_t>(report.size(), kReport), 0);
        int transferred = 0;
        const int result = libusb_interrupt_transfer(m_handle, m_sim->Model().endpointOut, report.data(),
                                                     int(report.size()), &transferred, timeout);
        return result < 0 ? result : transferred;
    }
    int Read(Bytes& report, unsigned timeout = kWait) {
        report.assign(kReport, 0);
        int transferred = 0;
        const int result = libusb_interrupt_transfer(m_handle, m_sim->Model().endpointIn, report.data(), kReport,
                                                     &transferred, timeout);
        report.resize(result < 0 ? 0 : size_t(transferred));
        return result < 0 ? result : transferred;
    }
    // One reply as the receive thread gets it: a short packet, or the frames of a long packet joined
    // with the length the first frame carries in its seventh and eighth bytes.
    Bytes ReadReply() {
        Bytes report;
        if (Read(report) != kReport) return {};
        if (report[0] == 0xA5) return Bytes(report.begin(), report.begin() + report[1]);
        uint16_t length = 0;
        CByteReader(report).U16BE<FrameLayout::FirstFramePayloadLength>(length);
        CRecvPacket packet(length, kReport);
        packet << report;
        while (packet.IsValid() && !packet.IsEnd()) {
            if (Read(report) != kReport) return {};
            packet << report;
        }
        Bytes joined;
        if (packet.IsEnd()) packet >> joined;
        return joined;
    }
    void WriteLong(const Bytes& packet) {
        CSendPacket sender(kReport);
        sender << packet;
        Bytes frame;
        ASSERT_TRUE(sender.IsValid());
        while (sender.GetCount() < sender.GetMaxId() && sender.NextFrame(frame)) ASSERT_EQ(Write(frame), kReport);
    }
    // Sends a parser's request and lets the parser decode what comes back.
    bool Exchange(CParserBase& parser, const Bytes& prebuilt = {}) {
        CExchangeRequest exchange;
        if (!PrepareExchange(parser, exchange)) return false;
        const Bytes request = prebuilt.empty() ? Bytes(exchange.request.begin(), exchange.request.end()) : prebuilt;
        if (request[0] == 0xA4) WriteLong(request);
        else if (Write(request) != kReport) return false;
        if (!exchange.keyBytes) return true;
        return AcceptExchangeReply(parser, 0, ReadReply());
    }

    Testbed m_testbed;
    std::unique_ptr<SimController> m_sim;
    libusb_context* m_context = nullptr;
    libusb_device_handle* m_handle = nullptr;
};

TEST_F(SimulatedController, RawLibusbReadsTheDescriptorsClaimsAndExchangesOneCommand) {
    Attach(Model(0x413D, 0x2114));
    m_handle = libusb_open_device_with_vid_pid(m_context, 0x413D, 0x2114);
    ASSERT_NE(m_handle, nullptr);

    libusb_config_descriptor* config = nullptr;
    ASSERT_EQ(libusb_get_active_config_descriptor(libusb_get_device(m_handle), &config), 0);
    ASSERT_EQ(config->bNumInterfaces, 1);
    const libusb_interface_descriptor& interface = config->interface[0].altsetting[0];
    EXPECT_EQ(interface.bInterfaceClass, LIBUSB_CLASS_HID);
    ASSERT_EQ(interface.bNumEndpoints, 2);
    EXPECT_EQ(interface.endpoint[0].bEndpointAddress, 0x83);
    EXPECT_EQ(interface.endpoint[1].bEndpointAddress, 0x03);
    EXPECT_EQ(interface.endpoint[0].bmAttributes & 3, LIBUSB_TRANSFER_TYPE_INTERRUPT);
    libusb_free_config_descriptor(config);

    Bytes descriptor(2048, 0);
    const int length = libusb_control_transfer(m_handle, 0x81, LIBUSB_REQUEST_GET_DESCRIPTOR, 0x2200, 0,
                                               descriptor.data(), uint16_t(descriptor.size()), 1000);
    ASSERT_GT(length, 0);
    descriptor.resize(size_t(length));
    const Bytes reportSize8 = {0x75, 0x08}, reportCount64 = {0x95, 0x40}, input = {0x81, 0x02};
    EXPECT_NE(std::search(descriptor.begin(), descriptor.end(), reportSize8.begin(), reportSize8.end()), descriptor.end());
    EXPECT_NE(std::search(descriptor.begin(), descriptor.end(), reportCount64.begin(), reportCount64.end()), descriptor.end());
    EXPECT_NE(std::search(descriptor.begin(), descriptor.end(), input.begin(), input.end()), descriptor.end());

    EXPECT_EQ(libusb_claim_interface(m_handle, 0), LIBUSB_ERROR_BUSY) << "the HID driver holds the interface";
    EXPECT_EQ(libusb_kernel_driver_active(m_handle, 0), 1);
    ASSERT_EQ(libusb_detach_kernel_driver(m_handle, 0), 0);
    EXPECT_FALSE(m_sim->KernelDriverBound());
    ASSERT_EQ(libusb_claim_interface(m_handle, 0), 0);
    EXPECT_TRUE(m_sim->InterfaceClaimed());

    ASSERT_EQ(Write({0xA5, 0x04, 0x0B, 0xB4}), kReport);
    Bytes reply;
    ASSERT_EQ(Read(reply), kReport);
    CParserGetKvzrVer parser;
    ASSERT_TRUE(parser.Decode(reply));
    EXPECT_EQ(parser.GetVersion(), m_sim->Model().kvzrVersion);

    ASSERT_EQ(m_sim->ReceivedCommands(), (std::vector<Bytes>{{0xA5, 0x04, 0x0B, 0xB4}}));
    const auto frames = m_sim->ReceivedFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].verdict, FrameVerdict::Command);
    EXPECT_EQ(frames[0].report.size(), size_t(kReport));
    const auto traffic = m_sim->Traffic();
    ASSERT_EQ(traffic.size(), 2u);
    EXPECT_EQ(traffic[0].direction, TrafficEntry::Direction::ToDevice);
    EXPECT_EQ(traffic[1].direction, TrafficEntry::Direction::ToHost);

    ASSERT_EQ(libusb_release_interface(m_handle, 0), 0);
    ASSERT_EQ(libusb_attach_kernel_driver(m_handle, 0), 0);
    EXPECT_TRUE(m_sim->KernelDriverBound());
    EXPECT_FALSE(m_sim->InterfaceClaimed());
}

TEST_F(SimulatedController, AutomaticDetachClaimsAndGivesTheInterfaceBack) {
    Attach(Model(0x413D, 0x2114));
    m_handle = libusb_open_device_with_vid_pid(m_context, 0x413D, 0x2114);
    ASSERT_NE(m_handle, nullptr);
    ASSERT_EQ(libusb_set_auto_detach_kernel_driver(m_handle, 1), 0);
    ASSERT_EQ(libusb_claim_interface(m_handle, 0), 0);
    EXPECT_FALSE(m_sim->KernelDriverBound());
    ASSERT_EQ(libusb_release_interface(m_handle, 0), 0);
    EXPECT_TRUE(m_sim->KernelDriverBound());
}

TEST_F(SimulatedController, UsbfsControlIoctlReadsTheReportDescriptor) {
    Attach(Model(0x413D, 0x2114));
    const int fd = open(m_sim->DeviceNode().c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    Bytes descriptor(256, 0);
    usbdevfs_ctrltransfer transfer{};
    transfer.bRequestType = 0x81;
    transfer.bRequest = 6;
    transfer.wValue = 0x2200;
    transfer.wLength = uint16_t(descriptor.size());
    transfer.timeout = 1000;
    transfer.data = descriptor.data();
    const int length = ioctl(fd, USBDEVFS_CONTROL, &transfer);
    close(fd);
    ASSERT_GT(length, 0);
    EXPECT_EQ(Bytes(descriptor.begin(), descriptor.begin() + 3), (Bytes{0x06, 0xB1, 0xFF})) << "vendor usage page";
}

// A descriptor of the test's own, driven as a host's event loop drives it: transfers submitted, then
// reaped without blocking until the device says nothing more has completed.
class RawUsbfs {
public:
    explicit RawUsbfs(const std::string& node) : m_fd(open(node.c_str(), O_RDWR)) {}
    ~RawUsbfs() {
        if (m_fd >= 0) close(m_fd);
    }
    bool Claim() {
        usbdevfs_disconnect_claim claim{};
        claim.interface = 0;
        claim.flags = USBDEVFS_DISCONNECT_CLAIM_EXCEPT_DRIVER;
        std::strcpy(claim.driver, "usbfs");
        return m_fd >= 0 && ioctl(m_fd, USBDEVFS_DISCONNECT_CLAIM, &claim) == 0;
    }
    // Submits an interrupt transfer on the endpoint with the buffer; the URB stays the caller's.
    bool Submit(usbdevfs_urb& urb, uint8_t endpoint, Bytes& buffer, uintptr_t tag) {
        urb = usbdevfs_urb{};
        urb.type = USBDEVFS_URB_TYPE_INTERRUPT;
        urb.endpoint = endpoint;
        urb.buffer = buffer.data();
        urb.buffer_length = int(buffer.size());
        urb.usercontext = reinterpret_cast<void*>(tag);
        return ioctl(m_fd, USBDEVFS_SUBMITURB, &urb) == 0;
    }
    // The tag of the URB a non-blocking reap returned, or 0 with the error in `error`.
    uintptr_t Reap(int& error) {
        usbdevfs_urb* reaped = nullptr;
        if (ioctl(m_fd, USBDEVFS_REAPURBNDELAY, &reaped) != 0) {
            error = errno;
            return 0;
        }
        error = 0;
        return reinterpret_cast<uintptr_t>(reaped->usercontext);
    }

private:
    int m_fd;
};

TEST_F(SimulatedController, NonBlockingReapsGiveEachCompletionOnceInOrderThenSayNothingIsLeft) {
    Attach(Model(0x413D, 0x2114));
    RawUsbfs host(m_sim->DeviceNode());
    ASSERT_TRUE(host.Claim());
    const uint8_t out = m_sim->Model().endpointOut, in = m_sim->Model().endpointIn;
    Bytes command = {0xA5, 0x04, 0x0B, 0xB4}; // answered with the KVZR version
    command.resize(kReport, 0);
    Bytes first = command, second = command, reply1(kReport), reply2(kReport), unsolicited(kReport);
    usbdevfs_urb urbs[5];
    int error = 0;

    // Two writes complete at once; each is reaped once, in order, and then there is nothing.
    ASSERT_TRUE(host.Submit(urbs[0], out, first, 1));
    ASSERT_TRUE(host.Submit(urbs[1], out, second, 2));
    EXPECT_EQ(host.Reap(error), 1u);
    EXPECT_EQ(host.Reap(error), 2u) << "a completion waiting behind the one just reaped comes next";
    EXPECT_EQ(host.Reap(error), 0u);
    EXPECT_EQ(error, EAGAIN);

    // The replies wait in the device for reads; each read completes with one of them.
    ASSERT_TRUE(host.Submit(urbs[2], in, reply1, 3));
    EXPECT_EQ(host.Reap(error), 3u);
    EXPECT_EQ(host.Reap(error), 0u);
    EXPECT_EQ(error, EAGAIN);
    ASSERT_TRUE(host.Submit(urbs[3], in, reply2, 4));
    EXPECT_EQ(host.Reap(error), 4u);
    EXPECT_EQ(Bytes(reply1.begin(), reply1.begin() + 3), (Bytes{0xA5, 0x05, 0x0B}));
    EXPECT_EQ(reply2, reply1);

    // A read with nothing to give is "nothing yet", and completes once the device has a report.
    ASSERT_TRUE(host.Submit(urbs[4], in, unsolicited, 5));
    EXPECT_EQ(host.Reap(error), 0u);
    EXPECT_EQ(error, EAGAIN);
    const Bytes report = SimController::ShortPacket(0x0B, {0x37});
    m_sim->SendReports({report});
    uintptr_t got = 0;
    // The report may reach the read a moment after the call returns; an empty reap lasts a frame at most.
    for (int tries = 0; tries < 5000 && !got; ++tries) {
        got = host.Reap(error);
        if (!got) {
            ASSERT_EQ(error, EAGAIN);
        }
    }
    EXPECT_EQ(got, 5u);
    EXPECT_EQ(Bytes(unsolicited.begin(), unsolicited.begin() + long(report.size())), report);
}

// Every synchronous command of the protocol, sent as the device library's parser encodes it and
// answered so that the same parser accepts the reply.
TEST_F(SimulatedController, AnswersEveryCommandSoThatItsParserAcceptsTheReply) {
    Attach(Model(0x413D, 0x2104));
    Open();

    CParserGetMode2 mode;
    ASSERT_TRUE(Exchange(mode));
    EXPECT_EQ(mode.GetMark(), "VQ-KQ7L");
    CParserTestMode test;
    test.SetOnOff(1);
    ASSERT_TRUE(Exchange(test));
    EXPECT_EQ(test.GetValue(), 1);
    CParserGetKvzrVer kvzr;
    ASSERT_TRUE(Exchange(kvzr));
    EXPECT_EQ(kvzr.GetVersion(), 0x37);
    CParserGetProfileSize sizes;
    ASSERT_TRUE(Exchange(sizes));
    EXPECT_EQ(sizes.GetBoardLength(), 16);
    EXPECT_EQ(sizes.GetPaLength(), 484);
    EXPECT_EQ(sizes.GetDefLength(), 220);
    CParserGetUUID uuid;
    ASSERT_TRUE(Exchange(uuid));
    EXPECT_EQ(uuid.GetUuid(), m_sim->Model().uuid);
    CParserGetMacroList macros;
    ASSERT_TRUE(Exchange(macros));
    EXPECT_EQ(macros.GetMacroProfileSize(), 220);
    CParserLaunchKeymap keymap;
    keymap.SetOnOff(1);
    ASSERT_TRUE(Exchange(keymap));
    EXPECT_EQ(keymap.GetResult(), 0);
    CParserSetScreenRecord record;
    record.SetOnOff(1);
    ASSERT_TRUE(Exchange(record));
    EXPECT_EQ(record.GetValue(), 1);
    CParserGetUsbSwitchStatus usbSwitch;
    ASSERT_TRUE(Exchange(usbSwitch));

    // Profile: write an image with its size and CRC, read it back.
    CParserSetBaseProfile_484_v37 write;
    auto image = write.GetImage();
    for (size_t i = 4; i < image.size(); ++i) image[i] = uint8_t(i * 3);
    image[2] = 0x01, image[3] = 0xE4;
    const uint16_t crc = Utils::crc16_1021(image.data() + 2, image.size() - 2);
    image[0] = uint8_t(crc >> 8), image[1] = uint8_t(crc);
    ASSERT_TRUE(Exchange(write));
    EXPECT_EQ(write.GetResult(), 0);
    EXPECT_TRUE(std::ranges::equal(m_sim->Profile(), image));
    CParserGetBaseProfile_484_v37 read;
    ASSERT_TRUE(Exchange(read));
    EXPECT_TRUE(std::equal(image.begin() + 2, image.end(), read.GetImage().begin() + 2));

    // Macro definition: a write packet with two 6-byte frames into slot 1, read back.
    Bytes definition = {0xA4, 0xD8, 0, 0, 0x01, 0, 0, 0, 0, 0x11, 0x22, 0x33, 0x44, 0x00, 0x05};
    for (uint8_t i = 0; i < 12; ++i) definition.push_back(uint8_t(0x60 + i));
    const uint16_t n = uint16_t(definition.size() - 15);
    definition[2] = uint8_t(n + 11);
    definition[7] = 0, definition[8] = uint8_t(n + 10);
    const uint16_t defCrc = Utils::crc16_1021(definition.data() + 7, definition.size() - 7);
    definition[5] = uint8_t(defCrc >> 8), definition[6] = uint8_t(defCrc);
    CParserSetDefProfile setDef;
    ASSERT_TRUE(Exchange(setDef, definition));
    EXPECT_EQ(setDef.GetResult(), 0);
    CParserGetDefProfile getDef;
    getDef.SetIndex(1);
    ASSERT_TRUE(Exchange(getDef));
    EXPECT_EQ(getDef.GetLead(), (std::array<uint8_t, 4>{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(getDef.GetLoopTime(), 5);
    ASSERT_GE(getDef.GetEntries().size(), 2u);
    EXPECT_EQ(getDef.GetEntries()[1][0], 0x66);

    // Firmware upgrade: begin with the data's sum and length, two chunks, end.
    Bytes firmware(100);
    for (size_t i = 0; i < firmware.size(); ++i) firmware[i] = uint8_t(i + 1);
    uint16_t sum = 0;
    for (uint8_t b : firmware) sum = uint16_t(sum + b);
    CParserBeginUpgradeMCU begin;
    begin.SetUpgradeData(sum, uint16_t(firmware.size()));
    ASSERT_TRUE(Exchange(begin));
    EXPECT_EQ(begin.GetResult(), 0);
    for (size_t at = 0; at < firmware.size(); at += 60) {
        CParserTransUpgradeData chunk;
        ASSERT_TRUE(chunk.SetData(firmware.data() + at, std::min<size_t>(60, firmware.size() - at)));
        ASSERT_TRUE(Exchange(chunk));
    }
    CParserEndUpgradeMCU end;
    ASSERT_TRUE(Exchange(end));
    EXPECT_EQ(end.GetResult(), 0);
    EXPECT_EQ(m_sim->UpgradeData(), firmware);

    for (const simcontroller::HostFrame& frame : m_sim->ReceivedFrames())
        EXPECT_TRUE(frame.verdict == FrameVerdict::Command || frame.verdict == FrameVerdict::Partial)
            << Utils::BytesToStr(frame.report.data(), 8);
}

TEST_F(SimulatedController, ModeReplyFormFollowsTheModel) {
    Attach(Model(0x413D, 0x2114));
    Open();
    CParserGetMode mode;
    ASSERT_TRUE(Exchange(mode));
    EXPECT_EQ(mode.GetMark(), "VQ-WQZ8");
}

TEST_F(SimulatedController, RefusesMalformedFramesAndAnswersNothing) {
    Attach(Model(0x413D, 0x2114));
    Open();
    Bytes image(484, 0);
    image[2] = 0x01, image[3] = 0xE4;  // the image's own size, from which the controller knows its end
    CSendPacket sender(kReport);
    Bytes packet = {0xA4, 0xD7, 0xE4, 0x01};
    packet.insert(packet.end(), image.begin(), image.end());
    sender << packet;
    std::vector<Bytes> frames;
    Bytes frame;
    while (sender.GetCount() < sender.GetMaxId() && sender.NextFrame(frame)) frames.push_back(frame);
    ASSERT_EQ(frames.size(), 9u);
    const auto reseal = [](Bytes f) {
        f[f[1] - 1] = 0;
        unsigned s = 0;
        for (size_t i = 0; i + 1 < f[1]; ++i) s += f[i];
        f[f[1] - 1] = uint8_t(s);
        return f;
    };
    Bytes badSum = frames[1];
    badSum[20] ^= 1;
    Bytes otherCommand = frames[1];
    otherCommand[2] = 0xD8;

    struct Case {
        const char* what;
        std::vector<Bytes> sent;
        FrameVerdict verdict;
    };
    const std::vector<Case> cases = {
        {"bad sum", {frames[0], badSum}, FrameVerdict::BadSum},
        {"missing index", {frames[0], frames[2]}, FrameVerdict::BadIndex},
        {"repeated index", {frames[0], frames[1], frames[1]}, FrameVerdict::BadIndex},
        {"wrong command", {frames[0], reseal(otherCommand)}, FrameVerdict::WrongCommand},
        {"no packet under way", {frames[3]}, FrameVerdict::BadIndex},
    };
    for (const Case& c : cases) {
        m_sim->ClearRecords();
        for (const Bytes& f : c.sent) ASSERT_EQ(Write(f), kReport) << c.what;
        const auto received = m_sim->ReceivedFrames();
        ASSERT_EQ(received.size(), c.sent.size()) << c.what;
        if (c.sent.size() > 1) {
            EXPECT_EQ(received.front().verdict, FrameVerdict::Partial) << c.what;
        }
        EXPECT_EQ(received.back().verdict, c.verdict) << c.what;
        EXPECT_TRUE(m_sim->ReceivedCommands().empty()) << c.what;
    }
    Bytes reply;
    EXPECT_EQ(Read(reply, 200), LIBUSB_ERROR_TIMEOUT) << "nothing was answered";
}

TEST_F(SimulatedController, AStallHaltsTheEndpointUntilTheHostClearsIt) {
    Attach(Model(0x413D, 0x2114));
    Open();
    m_sim->Script(0x0B, Reaction::Stall());
    EXPECT_EQ(Write({0xA5, 0x04, 0x0B, 0xB4}), LIBUSB_ERROR_PIPE);
    EXPECT_TRUE(m_sim->EndpointHalted(0x03));
    EXPECT_EQ(Write({0xA5, 0x04, 0xD3, 0x7C}), LIBUSB_ERROR_PIPE) << "still halted";
    ASSERT_EQ(libusb_clear_halt(m_handle, 0x03), 0);
    ASSERT_EQ(Write({0xA5, 0x04, 0x0B, 0xB4}), kReport);
    CParserGetKvzrVer parser;
    EXPECT_TRUE(parser.Decode(ReadReply()));
    EXPECT_EQ(m_sim->ReceivedFrames().front().verdict, FrameVerdict::Stalled);
    EXPECT_EQ(m_sim->ReceivedCommands().size(), 1u) << "only the write after the clear reached the firmware";
}

TEST_F(SimulatedController, ScriptedSilenceAndHangAreTimeOutsOfTheReadAndOfTheWrite) {
    Attach(Model(0x413D, 0x2114));
    Open();
    m_sim->Script(0x0B, Reaction::Silence());
    m_sim->Script(0xD3, Reaction::Hang());
    Bytes reply;
    ASSERT_EQ(Write({0xA5, 0x04, 0x0B, 0xB4}), kReport);
    EXPECT_EQ(Read(reply, 200), LIBUSB_ERROR_TIMEOUT);
    EXPECT_EQ(Write({0xA5, 0x04, 0xD3, 0x7C}, 200), LIBUSB_ERROR_TIMEOUT);
    EXPECT_EQ(m_sim->ReceivedFrames().back().verdict, FrameVerdict::Hung);

    // Each script was used once: the next commands are answered.
    ASSERT_EQ(Write({0xA5, 0x04, 0x0B, 0xB4}), kReport);
    CParserGetKvzrVer kvzr;
    EXPECT_TRUE(kvzr.Decode(ReadReply()));
    ASSERT_EQ(Write({0xA5, 0x04, 0xD3, 0x7C}), kReport);
    CParserGetProfileSize sizes;
    EXPECT_TRUE(sizes.Decode(ReadReply()));
}

TEST_F(SimulatedController, ALateReplyArrivesAfterTheHostStoppedWaiting) {
    Attach(Model(0x413D, 0x2114));
    Open();
    m_sim->Script(0x0B, Reaction::Answer(milliseconds(1500)));
    ASSERT_EQ(Write({0xA5, 0x04, 0x0B, 0xB4}), kReport);
    Bytes reply;
    EXPECT_EQ(Read(reply, 100), LIBUSB_ERROR_TIMEOUT);
    CParserGetKvzrVer parser;
    EXPECT_TRUE(parser.Decode(ReadReply()));
}

TEST_F(SimulatedController, AScriptedThreeFrameReplyArrivesFrameByFrame) {
    Attach(Model(0x413D, 0x2114));
    Open();
    Bytes payload(150);
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = uint8_t(i);
    payload[2] = 0x00, payload[3] = 150;  // the payload's own length, where the receiver looks for it
    m_sim->Script(0xD6, Reaction::WithPackets({SimController::LongPacket(0xD6, payload)}));
    ASSERT_EQ(Write({0xA5, 0x04, 0xD6, 0x7F}), kReport);

    CRecvPacket packet(150, kReport);
    for (uint8_t index = 1; index <= 3; ++index) {
        Bytes frame;
        ASSERT_EQ(Read(frame), kReport);
        EXPECT_EQ(frame[3], index);
        EXPECT_FALSE(packet.IsEnd());
        packet << frame;
    }
    ASSERT_TRUE(packet.IsEnd());
    Bytes joined;
    packet >> joined;
    EXPECT_EQ(joined, SimController::LongPacket(0xD6, payload));
}

TEST_F(SimulatedController, UnsolicitedReportsReachTheHost) {
    Attach(Model(0x413D, 0x2114));
    Open();
    m_sim->SendPacket(SimController::ShortPacket(0x02, {0x00, 0x00, 0x01, 0x00, 0x01, 0, 0, 0}));
    Bytes report;
    ASSERT_EQ(Read(report), kReport);
    CParserKeydownReport keydown;
    ASSERT_TRUE(keydown.Decode(Bytes(report.begin(), report.begin() + 12)));
    EXPECT_EQ(keydown.GetKeys(), 0x100u);
    EXPECT_EQ(keydown.GetState(), 1);
}

TEST_F(SimulatedController, UnplugFailsTheTransferInFlightAndEveryLaterRequest) {
    Attach(Model(0x413D, 0x2114));
    Open();
    std::atomic<int> readResult{1};
    std::thread reader([&] {
        Bytes report;
        readResult = Read(report, 20000);
    });
    ASSERT_TRUE(m_sim->WaitForHostRead(milliseconds(kWait)));
    m_sim->Script(0x0B, Reaction::Unplug());
    ASSERT_EQ(Write({0xA5, 0x04, 0x0B, 0xB4}), kReport);
    reader.join();
    EXPECT_EQ(readResult.load(), LIBUSB_ERROR_NO_DEVICE);
    EXPECT_FALSE(m_sim->IsPlugged());
    EXPECT_EQ(Write({0xA5, 0x04, 0x0B, 0xB4}), LIBUSB_ERROR_NO_DEVICE);
    // libusb learns of the removal on its hotplug thread: wait for that rather than race it.
    int claim = 0;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(milliseconds(5)))
        if ((claim = libusb_claim_interface(m_handle, 0)) == LIBUSB_ERROR_NO_DEVICE) break;
    EXPECT_EQ(claim, LIBUSB_ERROR_NO_DEVICE);
    libusb_close(m_handle);
    m_handle = libusb_open_device_with_vid_pid(m_context, 0x413D, 0x2114);
    EXPECT_EQ(m_handle, nullptr) << "gone from the bus";

    m_sim->Plug();
    Open();
    ASSERT_EQ(Write({0xA5, 0x04, 0x0B, 0xB4}), kReport);
    CParserGetKvzrVer parser;
    EXPECT_TRUE(parser.Decode(ReadReply()));
}

TEST_F(SimulatedController, DestroyingTheControllerEndsTheHostsReadInFlight) {
    Attach(Model(0x413D, 0x2114));
    Open();
    std::atomic<int> readResult{1};
    std::thread reader([&] {
        Bytes report;
        readResult = Read(report, 20000);
    });
    ASSERT_TRUE(m_sim->WaitForHostRead(milliseconds(kWait)));
    m_sim.reset();
    reader.join();
    EXPECT_EQ(readResult.load(), LIBUSB_ERROR_NO_DEVICE);
}

}  // namespace
