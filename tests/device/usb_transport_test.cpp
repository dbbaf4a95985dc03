// The USB transport against the simulated controller through the real libusb: opening and the report
// size, one command in flight, reply matching and reassembly, time-outs, stop and re-open, unplug,
// the receive callbacks, and the parsers' exchanges over it.
#include "Unprivileged.h"
#include "transport/Cmd.h"
#include "transport/HidReportDescriptor.h"
#include "transport/ParserExchange.h"
#include "transport/UsbCmdHelper.h"
#include "transport/UsbMonitor.h"

#include "protocol/Parsers.h"
#include "protocol/SendPacket.h"
#include "protocol/Utils.h"
#include "simcontroller/SimController.h"

#include "ProgramFolder.h"

#include <gtest/gtest.h>
#include <libusb.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
using namespace std::chrono_literals;

constexpr uint16_t kVendor = 0x413D, kProduct = 0x2114;
// Long enough that only a fault makes a test wait for it.
constexpr milliseconds kPatience = 15s;

ModelSpec Vandrel() { return ModelByUsbId(kVendor, kProduct).value_or(ModelSpec{}); }

const Bytes kKvzrRequest = {0xA5, 0x04, 0x0B, 0xB4};
const Bytes kKvzrKey = {0xA5, 0x05, 0x0B};
const Bytes kSizesRequest = {0xA5, 0x04, 0xD3, 0x7C};
const Bytes kSizesKey = {0xA5, 0x0A, 0xD3};

// What one synchronous request gave back. The reply buffer starts filled with kUntouched.
struct Outcome {
    static constexpr uint8_t kUntouched = 0xCC;
    static constexpr uint16_t kNoSize = 0xFFFF;
    uint8_t error = 0xEE;
    uint16_t size = kNoSize;
    Bytes buffer = Bytes(512, kUntouched);

    Bytes Reply() const { return size <= buffer.size() ? Bytes(buffer.begin(), buffer.begin() + size) : Bytes{}; }
    bool BufferUntouched() const {
        return std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == kUntouched; });
    }
};

// Collects what reaches a receive callback.
class Received {
public:
    RecvCallback Callback() {
        return [this](const uint8_t* data, int32_t size) {
            std::lock_guard lock(m_lock);
            m_packets.emplace_back(data, data + size);
            m_changed.notify_all();
            return true;
        };
    }
    bool WaitFor(const Bytes& packet) {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, kPatience, [&] {
            return std::find(m_packets.begin(), m_packets.end(), packet) != m_packets.end();
        });
    }
    bool WaitForCount(const Bytes& packet, size_t count) {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, kPatience, [&] {
            return size_t(std::count(m_packets.begin(), m_packets.end(), packet)) >= count;
        });
    }
    std::vector<Bytes> Packets() {
        std::lock_guard lock(m_lock);
        return m_packets;
    }
    size_t Count(const Bytes& packet) {
        std::lock_guard lock(m_lock);
        return size_t(std::count(m_packets.begin(), m_packets.end(), packet));
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Bytes> m_packets;
};

using testing_support::RunUnprivileged;

class UsbTransport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Testbed::PreloadActive()) << "run with LD_PRELOAD=libumockdev-preload.so.0";
    }
    void TearDown() override {
        // Leaving the bus first ends the receive thread's read at once.
        if (m_sim && m_sim->IsPlugged()) m_sim->Unplug();
        m_helper.reset();
        m_monitor.reset();
        m_sim.reset();
    }

    // The controller is on the bus before libusb starts.
    void Attach(ModelSpec model = Vandrel()) {
        m_sim = std::make_unique<SimController>(m_testbed, std::move(model));
        m_monitor = std::make_unique<CUsbMonitor>();
        m_helper = std::make_unique<CUsbCmdHelper>(m_monitor.get());
    }
    void Open() {
        ASSERT_TRUE(m_monitor->OpenDevice(m_sim->Model().vendorId, m_sim->Model().productId))
            << "open result " << int(m_monitor->GetOpenResult());
        m_monitor->StartMonitoring();
        ASSERT_TRUE(m_monitor->IsConnected());
    }
    Outcome Request(const Bytes& request, const Bytes& key, int32_t timeoutMs = 5000) {
        Outcome outcome;
        m_helper->SendRecvCmdKeyword(request.data(), uint16_t(request.size()), key.data(), int32_t(key.size()),
                                     outcome.buffer.data(), outcome.buffer.size(), outcome.size, outcome.error,
                                     timeoutMs);
        return outcome;
    }
    Bytes KvzrReply() const { return SimController::ShortPacket(0x0B, {m_sim->Model().kvzrVersion}); }
    // The reports the host wrote.
    std::vector<Bytes> Written() const {
        std::vector<Bytes> reports;
        for (const TrafficEntry& entry : m_sim->Traffic())
            if (entry.direction == TrafficEntry::Direction::ToDevice) reports.push_back(entry.report);
        return reports;
    }

    Testbed m_testbed;
    std::unique_ptr<SimController> m_sim;
    std::unique_ptr<CUsbMonitor> m_monitor;
    std::unique_ptr<CUsbCmdHelper> m_helper;
    // Outlives the receive thread, which may still be handing it the last report as a test ends.
    Received m_received;
};

// ---- opening

TEST(HidReportDescriptor, InputBitsOfEveryInputItemMakeTheReportSize) {
    struct Case {
        const char* what;
        Bytes descriptor;
        int bytes;
    };
    const Bytes vendor64 = {0x06, 0xB1, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75,
                            0x08, 0x09, 0x02, 0x95, 0x40, 0x81, 0x02, 0x09, 0x03, 0x95, 0x40, 0x91, 0x02, 0xC0};
    const std::vector<Case> cases = {
        {"vendor page, 64 input and 64 output bytes", vendor64, 64},
        {"two input items add up", {0x75, 0x08, 0x95, 0x14, 0x81, 0x02, 0x75, 0x10, 0x95, 0x0A, 0x81, 0x02}, 40},
        {"a two-byte report count", {0x75, 0x08, 0x96, 0x00, 0x01, 0x81, 0x02}, 256},
        {"bits are rounded up to bytes", {0x75, 0x01, 0x95, 0x03, 0x81, 0x02, 0x75, 0x05, 0x95, 0x01, 0x81, 0x01}, 1},
        {"end collection forgets size and count", {0xA1, 0x01, 0x75, 0x08, 0x95, 0x08, 0xC0, 0x81, 0x02}, 0},
        {"a long item is skipped whole", {0xFE, 0x02, 0x10, 0x81, 0x02, 0x75, 0x08, 0x95, 0x06, 0x81, 0x02}, 6},
        {"an item cut off by the end counts nothing", {0x75, 0x08, 0x95, 0x10, 0x81}, 0},
        {"no descriptor", {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HidInputReportBytes(c.descriptor.data(), c.descriptor.size()), c.bytes) << c.what;
}

TEST_F(UsbTransport, ReportSizeIsLearntFromTheDescriptorAndUnusableSizesRefuseTheOpen) {
    struct Case {
        const char* what;
        std::function<void(ModelSpec&)> shape;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"64-byte reports", [](ModelSpec&) {}, true},
        {"8-byte reports", [](ModelSpec& m) { m.reportSize = 8; }, true},
        {"the smallest the framing serves", [](ModelSpec& m) { m.reportSize = 6; }, true},
        {"the largest a frame length can say", [](ModelSpec& m) { m.reportSize = 255; }, true},
        {"two input items",
         [](ModelSpec& m) {
             m.reportSize = 40;
             m.reportDescriptor = Bytes{0x06, 0xB1, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x14, 0x81, 0x02,
                                        0x75, 0x10, 0x95, 0x0A, 0x81, 0x02, 0x75, 0x08, 0x95, 0x28, 0x91, 0x02, 0xC0};
         },
         true},
        {"too small for a frame", [](ModelSpec& m) { m.reportSize = 5; }, false},
        {"too large for a frame length", [](ModelSpec& m) { m.reportSize = 256; }, false},
        {"descriptor read stalls", [](ModelSpec& m) { m.stallReportDescriptor = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelSpec model = Vandrel();
        c.shape(model);
        Attach(model);
        ASSERT_TRUE(m_sim->KernelDriverBound());
        SetLastError(0);
        ASSERT_EQ(m_monitor->OpenDevice(kVendor, kProduct), c.opens);
        if (!c.opens) {
            EXPECT_EQ(m_monitor->GetOpenResult(), UsbOpenResult::BadReportSize);
            EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
            EXPECT_FALSE(m_monitor->IsConnected());
            EXPECT_FALSE(m_sim->InterfaceClaimed()) << "given back";
            EXPECT_TRUE(m_sim->KernelDriverBound()) << "given back";
        } else {
            EXPECT_EQ(m_monitor->GetOpenResult(), UsbOpenResult::Opened);
            EXPECT_TRUE(m_sim->InterfaceClaimed());
            EXPECT_FALSE(m_sim->KernelDriverBound()) << "taken from the HID driver";
            m_monitor->StartMonitoring();
            const Outcome outcome = Request(kKvzrRequest, kKvzrKey);
            EXPECT_EQ(outcome.error, 0);
            EXPECT_EQ(outcome.Reply(), KvzrReply());
            const std::vector<Bytes> written = Written();
            ASSERT_EQ(written.size(), 1u);
            EXPECT_EQ(written[0].size(), m_sim->Model().reportSize) << "every transfer is one whole report";
        }
        TearDown();
    }
}

TEST_F(UsbTransport, StopGivesTheInterfaceBackToTheKernelDriver) {
    Attach();
    Open();
    EXPECT_FALSE(m_sim->KernelDriverBound());
    m_monitor->StopMonitoring();
    EXPECT_FALSE(m_monitor->IsConnected());
    EXPECT_FALSE(m_sim->InterfaceClaimed());
    EXPECT_TRUE(m_sim->KernelDriverBound());
}

class HeldDevice : public UsbTransport {
protected:
    // Another program that took the controller's interface.
    void ClaimElsewhere() {
        ASSERT_EQ(libusb_init(&m_other), 0);
        m_otherHandle = libusb_open_device_with_vid_pid(m_other, kVendor, kProduct);
        ASSERT_NE(m_otherHandle, nullptr);
        ASSERT_EQ(libusb_detach_kernel_driver(m_otherHandle, 0), 0);
        ASSERT_EQ(libusb_claim_interface(m_otherHandle, 0), 0);
    }
    void ReleaseElsewhere() {
        if (m_otherHandle) libusb_close(m_otherHandle);
        if (m_other) libusb_exit(m_other);
        m_otherHandle = nullptr;
        m_other = nullptr;
    }
    void TearDown() override {
        ReleaseElsewhere();
        UsbTransport::TearDown();
    }
    std::string NodePath() const { return m_testbed.RootDir() + m_sim->DeviceNode(); }

    libusb_context* m_other = nullptr;
    libusb_device_handle* m_otherHandle = nullptr;
};

TEST_F(HeldDevice, OpeningReportsTheCauseAndSucceedsOnceItIsGone) {
    struct Case {
        const char* what;
        std::function<void()> hold;
        std::function<void()> release;
        bool unprivileged;
        UsbOpenResult result;
        DWORD lastError;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"another program claimed the interface", [&] { ClaimElsewhere(); }, [&] { ReleaseElsewhere(); }, false,
         UsbOpenResult::Busy, ERROR_BUSY, "another program holds its interface"},
        {"no permission for the device node", [&] { ASSERT_EQ(chmod(NodePath().c_str(), 0), 0); },
         [&] { ASSERT_EQ(chmod(NodePath().c_str(), 0644), 0); }, true, UsbOpenResult::AccessDenied,
         ERROR_ACCESS_DENIED, "no permission for its device node"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Attach();
        c.hold();
        bool opened = true;
        DWORD lastError = 0, tid = 0;
        const auto open = [&] {
            tid = GetCurrentThreadId();
            opened = m_monitor->OpenDevice(kVendor, kProduct);
            lastError = GetLastError();
        };
        if (c.unprivileged) RunUnprivileged(open);
        else open();
        EXPECT_FALSE(opened);
        EXPECT_EQ(m_monitor->GetOpenResult(), c.result);
        EXPECT_EQ(lastError, c.lastError);
        const std::vector<std::string> lines = common_test::ThreadLogLines(tid);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(c.logged) != std::string::npos; }))
            << "the cause is logged";

        c.release();
        ASSERT_TRUE(m_monitor->OpenDevice(kVendor, kProduct));
        EXPECT_EQ(m_monitor->GetOpenResult(), UsbOpenResult::Opened);
        TearDown();
    }
}

// ---- sending

TEST_F(UsbTransport, RequestsThatDoNotFitAreRefusedAndNothingIsWritten) {
    ModelSpec model = Vandrel();
    model.reportSize = 8;
    Attach(model);
    Open();

    // The UUID request is twelve bytes: more than one 8-byte report, and never cut to one.
    CParserGetUUID uuid;
    EXPECT_FALSE(ExchangeParser(*m_helper, uuid));
    const Bytes uuidRequest(uuid.GetRequest().begin(), uuid.GetRequest().end());
    const Bytes uuidKey = {0xA5, 0x0C, 0xEF};
    Outcome outcome = Request(uuidRequest, uuidKey);
    EXPECT_EQ(outcome.error, 1);
    EXPECT_TRUE(outcome.BufferUntouched());
    EXPECT_EQ(outcome.size, Outcome::kNoSize);

    // More than a command holds, or nothing at all.
    const Bytes tooLong(CUsbCmd::kMaxData + 1, 0xA5);
    SetLastError(0);
    outcome = Request(tooLong, kKvzrKey);
    EXPECT_EQ(outcome.error, 1);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(m_helper->SendCmdOnlyNoWait(kKvzrRequest.data(), 0));
    outcome = Request(kKvzrRequest, {});
    EXPECT_EQ(outcome.error, 1) << "a reply needs key bytes";

    EXPECT_TRUE(Written().empty());
    // What fits still goes.
    outcome = Request(kKvzrRequest, kKvzrKey);
    EXPECT_EQ(outcome.error, 0);
    EXPECT_EQ(outcome.Reply(), KvzrReply());
}

TEST_F(UsbTransport, AShortPacketGoesOutAsOneZeroPaddedReport) {
    Attach();
    Open();
    const Bytes eleven = {0xA5, 0x0B, 0xF8, 1, 2, 3, 4, 5, 6, 7, 0};
    uint8_t error = 0xEE;
    m_helper->SendCmdOnly(eleven.data(), uint16_t(eleven.size()), error);
    EXPECT_EQ(error, 0) << "a command awaiting no reply is done once written";
    const std::vector<Bytes> written = Written();
    ASSERT_EQ(written.size(), 1u);
    Bytes expected = eleven;
    expected.resize(64, 0);
    EXPECT_EQ(written[0], expected);
}

TEST_F(UsbTransport, SendersOnSeveralThreadsAreStrictlySerialised) {
    Attach();
    Open();
    struct Exchange {
        Bytes request;
        Bytes key;
    };
    const std::vector<Exchange> kinds = {
        {kKvzrRequest, kKvzrKey},
        {kSizesRequest, kSizesKey},
        {{0xA5, 0x04, 0xD5, 0x7E}, {0xA5, 0x14, 0xD5}},
        {{0xA5, 0x04, 0xE2, 0x8B}, {0xA5, 0x10, 0xE2}},
    };
    // Slow answers, so that a second command in flight would have every chance to go out early.
    for (const Exchange& kind : kinds) m_sim->Script(kind.request[2], Reaction::Answer(20ms), SimController::kAlways);

    constexpr int kRounds = 3;
    std::latch start(int(kinds.size()));
    std::vector<std::vector<Outcome>> outcomes(kinds.size());
    std::vector<std::thread> senders;
    for (size_t t = 0; t < kinds.size(); ++t) {
        senders.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round)
                outcomes[t].push_back(Request(kinds[t].request, kinds[t].key, 20000));
        });
    }
    for (std::thread& sender : senders) sender.join();

    for (size_t t = 0; t < kinds.size(); ++t) {
        for (const Outcome& outcome : outcomes[t]) {
            EXPECT_EQ(outcome.error, 0);
            const Bytes reply = outcome.Reply();
            ASSERT_GE(reply.size(), 3u);
            EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 3), kinds[t].key) << "each sender got its own reply";
        }
    }
    // On the wire: a request, its reply, the next request, its reply, and so on.
    const std::vector<TrafficEntry> traffic = m_sim->Traffic();
    ASSERT_EQ(traffic.size(), 2 * kinds.size() * kRounds);
    for (size_t i = 0; i < traffic.size(); i += 2) {
        EXPECT_EQ(traffic[i].direction, TrafficEntry::Direction::ToDevice) << i;
        EXPECT_EQ(traffic[i + 1].direction, TrafficEntry::Direction::ToHost) << i;
        EXPECT_EQ(traffic[i].report[2], traffic[i + 1].report[2]) << "the reply of the request before it, at " << i;
    }
}

// A command whose sender gave up while it still waited behind another is dropped, not written late.
TEST_F(UsbTransport, ACommandWhoseSenderGaveUpInTheQueueIsNeverWritten) {
    Attach();
    Open();
    m_sim->ClearRecords();
    m_sim->Script(0x0B, Reaction::Silence());
    // The first command holds the queue until its own sender gives up.
    std::thread holder([&] { EXPECT_EQ(Request(kKvzrRequest, kKvzrKey, 1500).error, 2); });
    ASSERT_TRUE(m_sim->WaitForCommands(1, 5s));
    const Outcome abandoned = Request({0xA5, 0x04, 0xD5, 0x7E}, {0xA5, 0x14, 0xD5}, 100);
    EXPECT_EQ(abandoned.error, 2);
    const Outcome next = Request(kSizesRequest, kSizesKey);
    holder.join();
    EXPECT_EQ(next.error, 0);
    const std::vector<Bytes> commands = m_sim->ReceivedCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0][2], 0x0B);
    EXPECT_EQ(commands[1][2], 0xD3) << "the abandoned command went out";
}

// ---- receiving

TEST_F(UsbTransport, AReplyAfterTheTimeOutReachesOnlyTheCallbacks) {
    Attach();
    Open();
    Received received;
    ASSERT_TRUE(m_monitor->RegisterRecvCallback(L"Test::OnReceiveDataFromDevice", received.Callback()));
    m_sim->Script(0x0B, Reaction::Answer(800ms));

    const Outcome late = Request(kKvzrRequest, kKvzrKey, 200);
    EXPECT_EQ(late.error, 2);
    EXPECT_EQ(late.size, Outcome::kNoSize);
    EXPECT_TRUE(late.BufferUntouched());

    // The timed-out command holds the next one back no longer, and the late reply is not its.
    const Outcome next = Request(kSizesRequest, kSizesKey);
    EXPECT_EQ(next.error, 0);
    const Bytes sizes = next.Reply();
    ASSERT_GE(sizes.size(), 3u);
    EXPECT_EQ(Bytes(sizes.begin(), sizes.begin() + 3), kSizesKey);
    EXPECT_TRUE(received.WaitFor(sizes)) << "a matched reply reaches the callbacks too";

    EXPECT_TRUE(received.WaitFor(KvzrReply()));
    EXPECT_EQ(received.Count(KvzrReply()), 1u);
}

TEST_F(UsbTransport, AReplyIsFoundAnywhereInAReportWhenItsWholeLengthFollows) {
    Attach();
    Open();
    const Bytes reply = KvzrReply();
    struct Case {
        const char* what;
        size_t offset;
        uint8_t error;
        int32_t timeoutMs;
    };
    const std::vector<Case> cases = {
        {"behind other bytes", 10, 0, 5000},
        {"cut off by the end of the report", 61, 2, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes report(64, 0);
        std::copy(reply.begin(), reply.begin() + std::min(reply.size(), report.size() - c.offset),
                  report.begin() + c.offset);
        m_sim->Script(0x0B, Reaction::WithReports({report}));
        const Outcome outcome = Request(kKvzrRequest, kKvzrKey, c.timeoutMs);
        EXPECT_EQ(outcome.error, c.error);
        if (c.error == 0) {
            EXPECT_EQ(outcome.Reply(), reply);
        }
    }
}

TEST_F(UsbTransport, AMultiFrameReplyCompletesItsCommandOnceWithTheJoinedPacket) {
    Bytes first(150), second(150);
    for (size_t i = 0; i < first.size(); ++i) first[i] = uint8_t(i), second[i] = uint8_t(0xFF - i);
    // The payload's own length, from which the receiver knows the packet's end.
    first[2] = second[2] = 0x00;
    first[3] = second[3] = 150;
    const Bytes firstPacket = SimController::LongPacket(0xD6, first);
    const Bytes secondPacket = SimController::LongPacket(0xD6, second);
    const auto framesOf = [](const Bytes& packet) {
        CSendPacket sender(64);
        sender << packet;
        std::vector<Bytes> frames;
        Bytes frame;
        while (sender.GetCount() < sender.GetMaxId() && sender.NextFrame(frame)) frames.push_back(frame);
        return frames;
    };
    const std::vector<Bytes> a = framesOf(firstPacket), b = framesOf(secondPacket);
    ASSERT_EQ(a.size(), 3u);

    struct Case {
        const char* what;
        std::vector<Bytes> reports;
        Bytes joined;
    };
    const std::vector<Case> cases = {
        {"three frames", a, firstPacket},
        {"a first frame restarts the packet under way", {a[0], a[1], b[0], b[1], b[2]}, secondPacket},
        {"a frame without a packet under way is dropped", {a[2], a[0], a[1], a[2]}, firstPacket},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Attach();
        Open();
        Received received;
        ASSERT_TRUE(m_monitor->RegisterRecvCallback(L"Test::OnReceiveDataFromDevice", received.Callback()));
        m_sim->Script(0xD6, Reaction::Silence());
        auto reply = std::async(std::launch::async,
                                [&] { return Request({0xA5, 0x04, 0xD6, 0x7F}, {0xA4, 0xD6, 0x96, 0x00}, 20000); });
        ASSERT_TRUE(m_sim->WaitForCommands(1, kPatience));

        const std::vector<Bytes> allButLast(c.reports.begin(), c.reports.end() - 1);
        m_sim->SendReports(allButLast);
        ASSERT_TRUE(m_sim->WaitForTraffic(1 + allButLast.size(), kPatience));
        EXPECT_EQ(reply.wait_for(300ms), std::future_status::timeout) << "not complete before the last frame";
        m_sim->SendReports({c.reports.back()});

        ASSERT_EQ(reply.wait_for(kPatience), std::future_status::ready);
        const Outcome outcome = reply.get();
        EXPECT_EQ(outcome.error, 0);
        EXPECT_EQ(outcome.Reply(), c.joined);
        ASSERT_TRUE(received.WaitFor(c.joined));
        EXPECT_EQ(received.Packets(), std::vector<Bytes>{c.joined}) << "one joined packet, handed on once";
        TearDown();
    }
}

// A long reply the command in flight does not await (an earlier read's, or one nobody asked for)
// leaves that command pending for its own reply and reaches only the callbacks.
TEST_F(UsbTransport, OnlyAReplyWithTheAwaitedCommandByteCompletesTheCommandInFlight) {
    Attach();
    Open();
    Received& received = m_received;
    ASSERT_TRUE(m_monitor->RegisterRecvCallback(L"Test::OnReceiveDataFromDevice", received.Callback()));
    Bytes payload(150, 0x11);
    payload[2] = 0x00, payload[3] = 150;
    const Bytes profile = SimController::LongPacket(0xD6, payload);
    const Bytes shortOfAnother = SimController::ShortPacket(0xD3, {1, 2, 3, 4, 5, 6});
    struct Case {
        const char* what;
        Bytes request, key;
        std::vector<Bytes> before;  // what the controller sends ahead of the reply
        Bytes reply;
    };
    const std::vector<Case> cases = {
        {"a short exchange behind a profile reply", kKvzrRequest, kKvzrKey, {profile}, KvzrReply()},
        {"a short exchange behind another short reply", kKvzrRequest, kKvzrKey, {shortOfAnother}, KvzrReply()},
        {"a profile read behind a macro reply", {0xA5, 0x04, 0xD6, 0x7F}, {0xA4, 0xD6},
         {SimController::LongPacket(0xD9, payload)}, profile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Bytes> packets = c.before;
        packets.push_back(c.reply);
        m_sim->Script(c.request[2], Reaction::WithPackets(packets));
        const Outcome outcome = Request(c.request, c.key);
        EXPECT_EQ(outcome.error, 0);
        EXPECT_EQ(outcome.Reply(), c.reply);
        for (const Bytes& other : c.before) EXPECT_TRUE(received.WaitFor(other)) << "for the callbacks only";
    }
}

// The profile read of the program's pages is queued without waiting and answered through the
// callbacks in frames; a synchronous exchange queued behind it is written only once its last frame
// came, and each gets its own reply.
TEST_F(UsbTransport, AQueuedProfileReadHoldsTheNextExchangeBackUntilItsLastFrame) {
    Attach();
    Open();
    Received& received = m_received;
    ASSERT_TRUE(m_monitor->RegisterRecvCallback(L"Test::OnReceiveDataFromDevice", received.Callback()));
    const Bytes profileRequest = {0xA5, 0x04, 0xD6, 0x7F};
    const Bytes profileKey = {0xA4, 0xD6};
    const Bytes profile = SimController::LongPacket(0xD6, m_sim->Profile());
    constexpr size_t kRounds = 1000;
    for (size_t round = 0; round < kRounds; ++round) {
        ASSERT_TRUE(m_helper->SendCmdOnlyNoWait(profileRequest.data(), uint16_t(profileRequest.size()),
                                                profileKey.data(), int32_t(profileKey.size())))
            << round;
        const Outcome sizes = Request(kSizesRequest, kSizesKey);
        ASSERT_EQ(sizes.error, 0) << round;
        const Bytes reply = sizes.Reply();
        ASSERT_GE(reply.size(), 3u) << round;
        ASSERT_EQ(Bytes(reply.begin(), reply.begin() + 3), kSizesKey) << round;
    }
    ASSERT_TRUE(received.WaitForCount(profile, kRounds)) << "every profile whole, to the callbacks";

    // Each size request went out behind as many profile frames as one profile has.
    size_t frames = 0, framesPerProfile = 0, requests = 0;
    for (const TrafficEntry& entry : m_sim->Traffic()) {
        const Bytes& report = entry.report;
        if (entry.direction == TrafficEntry::Direction::ToHost && report[0] == 0xA4 && report[2] == 0xD6) ++frames;
        if (entry.direction != TrafficEntry::Direction::ToDevice) continue;
        if (report[2] == 0xD6) {
            frames = 0;
        } else if (report[2] == 0xD3) {
            if (requests++ == 0) framesPerProfile = frames;
            ASSERT_GT(frames, 1u) << "request " << requests;
            ASSERT_EQ(frames, framesPerProfile) << "request " << requests;
        }
    }
    EXPECT_EQ(requests, kRounds);
}

// Commands queued without waiting, also while the one before them still awaits its reply or is
// being written in frames, each reach the controller once and in the order they were queued.
TEST_F(UsbTransport, CommandsQueuedWithoutWaitingReachTheControllerInOrder) {
    Attach();
    Open();
    // A macro definition of one slot: index, CRC, length (the rest of the payload), lead, loop, frames.
    auto macroWrite = [](uint8_t slot, size_t frames) {
        Bytes payload(11 + 6 * frames, uint8_t(0x30 + slot));
        payload[0] = slot;
        payload[3] = uint8_t((payload.size() - 1) >> 8), payload[4] = uint8_t(payload.size() - 1);
        return SimController::LongPacket(0xD8, payload);
    };
    const Bytes save = {0xA5, 0x05, 0x0E, 0x00, 0xB8};
    const Bytes profileRead = {0xA5, 0x04, 0xD6, 0x7F};
    const Bytes longKey = {0xA4, 0xD6};
    const Bytes macroKey = {0xA5, 0x05, 0xD8};
    struct Step {
        Bytes request;
        Bytes key;  // empty: awaits nothing
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        milliseconds answerDelay;  // how long the controller takes over each answer
    };
    const std::vector<Case> cases = {
        {"write, save, write, save", {{macroWrite(2, 1), {}}, {save, {}}, {macroWrite(2, 1), {}}, {save, {}}}, 0ms},
        {"writes in many frames behind each other", {{macroWrite(0, 30), {}}, {macroWrite(1, 30), {}}, {save, {}}},
         0ms},
        {"a write awaiting its result, then a save and a write",
         {{macroWrite(2, 1), macroKey}, {save, {}}, {macroWrite(3, 1), macroKey}, {save, {}}}, 150ms},
        {"a profile read answered slowly, then writes and a save",
         {{profileRead, longKey}, {macroWrite(2, 1), {}}, {save, {}}, {profileRead, longKey}, {save, {}}}, 150ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = m_sim->ReceivedCommands().size();
        for (uint8_t command : {uint8_t(0xD6), uint8_t(0xD8)})
            m_sim->Script(command, Reaction::Answer(c.answerDelay), SimController::kAlways);
        for (const Step& step : c.steps) {
            const bool queued =
                step.key.empty()
                    ? m_helper->SendCmdOnlyNoWait(step.request.data(), uint16_t(step.request.size()))
                    : m_helper->SendCmdOnlyNoWait(step.request.data(), uint16_t(step.request.size()),
                                                  step.key.data(), int32_t(step.key.size()));
            ASSERT_TRUE(queued);
        }
        ASSERT_TRUE(m_sim->WaitForCommands(before + c.steps.size(), kPatience));
        const std::vector<Bytes> commands = m_sim->ReceivedCommands();
        ASSERT_EQ(commands.size(), before + c.steps.size());
        for (size_t i = 0; i < c.steps.size(); ++i) EXPECT_EQ(commands[before + i], c.steps[i].request) << i;
    }
}

TEST_F(UsbTransport, CallbacksAreCalledInNameOrderAndAFirstRegistrationKeepsItsName) {
    Attach();
    Open();
    std::mutex lock;
    std::vector<std::string> calls;
    const auto named = [&](std::string name) -> RecvCallback {
        return [&, name](const uint8_t*, int32_t) {
            std::lock_guard hold(lock);
            calls.push_back(name);
            return false;
        };
    };
    Received received;
    EXPECT_TRUE(m_monitor->RegisterRecvCallback(L"CDeviceB::OnGamepadKey", named("B")));
    EXPECT_TRUE(m_monitor->RegisterRecvCallback(L"CDeviceA::OnGamepadKey", named("A")));
    EXPECT_FALSE(m_monitor->RegisterRecvCallback(L"CDeviceA::OnGamepadKey", named("A again")));
    EXPECT_TRUE(m_monitor->RegisterRecvCallback(L"CDeviceC::OnReceiveDataFromDevice", received.Callback()));

    // An unsolicited key report, and the answer to a request that awaited none.
    const Bytes keys = SimController::ShortPacket(0x02, {0x00, 0x00, 0x01, 0x00, 0x01, 0, 0, 0});
    m_sim->SendPacket(keys);
    ASSERT_TRUE(received.WaitFor(keys));
    ASSERT_TRUE(m_helper->SendCmdOnlyNoWait(kKvzrRequest.data(), uint16_t(kKvzrRequest.size())));
    ASSERT_TRUE(received.WaitFor(KvzrReply()));
    {
        std::lock_guard hold(lock);
        EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "A", "B"}));
    }

    m_monitor->RemoveAllRecvCallback();
    Received later;
    ASSERT_TRUE(m_monitor->RegisterRecvCallback(L"CDeviceA::OnGamepadKey", later.Callback()));
    m_sim->SendPacket(keys);
    ASSERT_TRUE(later.WaitFor(keys));
    std::lock_guard hold(lock);
    EXPECT_EQ(calls.size(), 4u) << "removed callbacks are not called";
    EXPECT_EQ(received.Packets().size(), 2u);
}

// ---- stop, unplug, re-open

TEST_F(UsbTransport, StopReleasesAWaiterAndTheDeviceOpensAgain) {
    Attach();
    Open();
    m_sim->Script(0x0B, Reaction::Silence());
    auto waiter = std::async(std::launch::async, [&] { return Request(kKvzrRequest, kKvzrKey, 60000); });
    ASSERT_TRUE(m_sim->WaitForCommands(1, kPatience));
    m_monitor->StopMonitoring();
    ASSERT_EQ(waiter.wait_for(kPatience), std::future_status::ready) << "released, not timed out";
    const Outcome stopped = waiter.get();
    EXPECT_EQ(stopped.error, 2);
    EXPECT_TRUE(stopped.BufferUntouched());

    // Without the send thread nothing goes out, and nobody waits.
    const Outcome idle = Request(kKvzrRequest, kKvzrKey, 60000);
    EXPECT_EQ(idle.error, 2);
    EXPECT_EQ(m_sim->ReceivedCommands().size(), 1u);

    Open();
    const Outcome again = Request(kKvzrRequest, kKvzrKey);
    EXPECT_EQ(again.error, 0);
    EXPECT_EQ(again.Reply(), KvzrReply());
}

// Stopping ends the receive thread's read under way at once (libusb's "interrupted"), instead of
// waiting for the read's five seconds to pass.
TEST_F(UsbTransport, StopCancelsTheReadInFlight) {
    const std::string before = "call libusb_interrupt_transfer Before, m_nBulkSize";
    const std::string interrupted =
        "call libusb_interrupt_transfer After, iReturn(-10), retSize(0), m_nEndpointIn";
    const std::string after = "call libusb_interrupt_transfer After, iReturn(";
    Attach();
    const size_t cancelled = common_test::CountInLogs(interrupted);
    Open();
    // Nothing is sent, so every transfer logged is a read. The controller sends nothing unasked: the
    // receive thread's first read waits.
    const auto inRead = [&] { return common_test::CountInLogs(before) > common_test::CountInLogs(after); };
    for (int polls = 0; !inRead() && polls < 1500; ++polls)
        Sleep(10);
    ASSERT_TRUE(inRead());
    m_monitor->StopMonitoring();
    EXPECT_EQ(common_test::CountInLogs(interrupted), cancelled + 1);
}

// An abort, for the owner's end, releases a sender waiting for a reply that does not come, and every
// later sender returns at once, also while the threads run.
TEST_F(UsbTransport, AnAbortReleasesEveryWaiterAndEveryLaterOne) {
    Attach();
    Open();
    m_sim->Script(0x0B, Reaction::Silence(), SimController::kAlways);
    auto waiter = std::async(std::launch::async, [&] { return Request(kKvzrRequest, kKvzrKey, 60000); });
    ASSERT_TRUE(m_sim->WaitForCommands(1, kPatience));
    m_monitor->AbortCommands();
    ASSERT_EQ(waiter.wait_for(kPatience), std::future_status::ready) << "released, not timed out";
    EXPECT_EQ(waiter.get().error, 2);
    auto later = std::async(std::launch::async, [&] { return Request(kKvzrRequest, kKvzrKey, 60000); });
    ASSERT_EQ(later.wait_for(kPatience), std::future_status::ready);
    const Outcome outcome = later.get();
    EXPECT_EQ(outcome.error, 2);
    EXPECT_TRUE(outcome.BufferUntouched());
}

TEST_F(UsbTransport, UnplugDuringACommandFailsItAndThePluggedBackDeviceWorks) {
    struct Case {
        const char* what;
        Reaction reaction;
        bool unplugFromOutside;  // while the host's write is still in flight
    };
    const std::vector<Case> cases = {
        {"gone while the reply is awaited", Reaction::Unplug(), false},
        {"gone while the request is being written", Reaction::Hang(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Attach();
        Open();
        m_sim->Script(0x0B, c.reaction);
        auto reply = std::async(std::launch::async, [&] { return Request(kKvzrRequest, kKvzrKey, 60000); });
        if (c.unplugFromOutside) {
            ASSERT_TRUE(m_sim->WaitForTraffic(1, kPatience));
            m_sim->Unplug();
        }
        ASSERT_EQ(reply.wait_for(kPatience), std::future_status::ready);
        const Outcome failed = reply.get();
        EXPECT_EQ(failed.error, 1) << "a failure, not a time-out";
        EXPECT_TRUE(failed.BufferUntouched());
        EXPECT_FALSE(m_monitor->IsConnected());

        // The removal notice stops the monitor; the controller comes back.
        m_monitor->StopMonitoring();
        m_sim->Plug();
        Open();
        const Outcome again = Request(kKvzrRequest, kKvzrKey);
        EXPECT_EQ(again.error, 0);
        EXPECT_EQ(again.Reply(), KvzrReply());
        TearDown();
    }
}

// ---- the parsers' exchanges

TEST_F(UsbTransport, ParsersExchangeOverTheTransport) {
    Attach();
    Open();

    CParserGetMode mode;
    ASSERT_TRUE(ExchangeParser(*m_helper, mode));
    EXPECT_EQ(mode.GetMark(), m_sim->Model().mark);
    CParserGetKvzrVer kvzr;
    ASSERT_TRUE(ExchangeParser(*m_helper, kvzr));
    EXPECT_EQ(kvzr.GetVersion(), m_sim->Model().kvzrVersion);
    CParserGetUUID uuid;
    ASSERT_TRUE(ExchangeParser(*m_helper, uuid));
    EXPECT_EQ(uuid.GetUuid(), m_sim->Model().uuid);

    // A long request out, a long reply back.
    CParserSetBaseProfile_484_v37 write;
    auto image = write.GetImage();
    for (size_t i = 4; i < image.size(); ++i) image[i] = uint8_t(i * 7);
    image[2] = 0x01, image[3] = 0xE4;
    const uint16_t crc = Utils::crc16_1021(image.data() + 2, image.size() - 2);
    image[0] = uint8_t(crc >> 8), image[1] = uint8_t(crc);
    ASSERT_TRUE(ExchangeParser(*m_helper, write));
    EXPECT_EQ(write.GetResult(), 0);
    CParserGetBaseProfile_484_v37 read;
    ASSERT_TRUE(ExchangeParser(*m_helper, read));
    EXPECT_TRUE(std::equal(image.begin() + 2, image.end(), read.GetImage().begin() + 2));

    // A long reply of the macro slot, and a request that awaits no reply.
    CParserGetDefProfile definition;
    definition.SetIndex(0);
    ASSERT_TRUE(ExchangeParser(*m_helper, definition));
    CParserBeginUpgradeMCU begin;
    begin.SetUpgradeData(0x0006, 3);
    ASSERT_TRUE(ExchangeParser(*m_helper, begin));
    CParserTransUpgradeData chunk;
    const uint8_t data[3] = {1, 2, 3};
    ASSERT_TRUE(chunk.SetData(data, sizeof data));
    ASSERT_TRUE(ExchangeParser(*m_helper, chunk));
    EXPECT_EQ(m_sim->UpgradeData(), Bytes(data, data + 3));

    for (const simcontroller::HostFrame& frame : m_sim->ReceivedFrames())
        EXPECT_TRUE(frame.verdict == FrameVerdict::Command || frame.verdict == FrameVerdict::Partial);
}

TEST_F(UsbTransport, AnExchangeFailsOnAReplyItsParserRefusesOrAStalledWrite) {
    struct Case {
        const char* what;
        Reaction reaction;
    };
    Bytes badSum = SimController::ShortPacket(0x0B, {0x37});
    badSum.back() ^= 1;
    const std::vector<Case> cases = {
        {"a reply with a wrong sum", Reaction::WithPackets({badSum})},
        // Handed to the command in flight whatever it awaits, and refused by its parser.
        {"a long packet in place of the reply", Reaction::WithPackets({SimController::LongPacket(
                                                     0x0B, {0x01, 0x02, 0x00, 0x06, 0x05, 0x06})})},
        {"a stalled write", Reaction::Stall(false)},
    };
    Attach();
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_sim->Script(0x0B, c.reaction);
        CParserGetKvzrVer kvzr;
        EXPECT_FALSE(ExchangeParser(*m_helper, kvzr));
    }
    // Nothing of the failures sticks to the next exchange.
    CParserGetKvzrVer kvzr;
    EXPECT_TRUE(ExchangeParser(*m_helper, kvzr));
}

}  // namespace
