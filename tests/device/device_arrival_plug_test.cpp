// Controllers arriving and leaving through libTarnox's manager, against simulated controllers under
// umockdev: one WM_PLUGDEVICE and one WM_PULLDEVICE each, the start-up search, marks by edition,
// refused opens and shutting down while a controller is being identified.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <linux/capability.h>
#include <unistd.h>

#include <libusb.h>

#include <algorithm>
#include <string>
#include <thread>

#include "Unprivileged.h"
#include "ArrivalFixture.h"
#include "DeviceTypes.h"
#include "simcontroller/SimController.h"
#include "transport/UsbMonitor.h"

namespace {

using namespace arrival_test;
using namespace std::chrono_literals;
using simcontroller::ModelByUsbId;
using simcontroller::ModelSpec;
using simcontroller::Reaction;
using simcontroller::SimController;

constexpr uint8_t kModeCommand = 0xE2;

ModelSpec Model(uint16_t vendorId, uint16_t productId) {
    std::optional<ModelSpec> model = ModelByUsbId(vendorId, productId);
    EXPECT_TRUE(model.has_value());
    return model.value_or(ModelSpec{});
}

// The product id of the first device in libusb's device list, as the USB layer enumerates.
int FirstListedProduct() {
    libusb_context* context = nullptr;
    if (libusb_init(&context) != 0) return -1;
    libusb_device** list = nullptr;
    int product = -1;
    if (libusb_get_device_list(context, &list) > 0 && list[0]) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(list[0], &descriptor) == 0) product = descriptor.idProduct;
    }
    if (list) libusb_free_device_list(list, 1);
    libusb_exit(context);
    return product;
}

using ControllerArrival = ArrivalFixture;

TEST_F(ControllerArrival, PlugAndUnplugAnnounceOnceEach) {
    CreateManager();
    ASSERT_TRUE(Announcements().empty());
    {
        SimController controller(m_testbed, Model(0x413D, 0x2114)); // "VQ-WQZ8", version byte 0x21
        ASSERT_TRUE(WaitForAnnouncements(1));
        const Announcement plug = Announcements().front();
        EXPECT_EQ(plug.message, UINT(WM_PLUGDEVICE));
        EXPECT_EQ(plug.wParam, WPARAM(VEXO_VANDREL));
        EXPECT_EQ(plug.lParam, reinterpret_cast<LPARAM>(m_manager));
        EXPECT_EQ(m_manager->GetDevType(), DT_VORBO_SERIES);
        EXPECT_EQ(m_manager->GetVexoDevType(), VEXO_VANDREL);
        EXPECT_EQ(m_manager->GetMacroTriggerKeyNum(), 2);
        EXPECT_EQ(std::wstring(m_manager->GetDeviceMark()), L"VQ-WQZ8");
        EXPECT_EQ(std::wstring(m_manager->GetDeviceVersion()), L"21");

        controller.Unplug();
        ASSERT_TRUE(WaitForAnnouncements(2));
        PumpFor(1500);
    }
    const auto all = Announcements();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].message, UINT(WM_PULLDEVICE));
    EXPECT_EQ(all[1].wParam, 0u);
    EXPECT_EQ(all[1].lParam, reinterpret_cast<LPARAM>(m_manager));
    EXPECT_EQ(m_manager->GetDevType(), -1);
    // The texts of the last detection stay.
    EXPECT_EQ(std::wstring(m_manager->GetDeviceMark()), L"VQ-WQZ8");
}

TEST_F(ControllerArrival, ControllerBackAfterRemovalIsAnnouncedAgain) {
    CreateManager();
    SimController controller(m_testbed, Model(0x413D, 0x2104)); // "VQ-KQ7L", 19-byte reply 01 02 03
    ASSERT_TRUE(WaitForAnnouncements(1));
    EXPECT_EQ(std::wstring(m_manager->GetDeviceVersion()), L"010203");
    controller.Unplug();
    ASSERT_TRUE(WaitForAnnouncements(2));
    controller.Plug();
    ASSERT_TRUE(WaitForAnnouncements(3));
    const auto all = Announcements();
    EXPECT_EQ(all[0].message, UINT(WM_PLUGDEVICE));
    EXPECT_EQ(all[1].message, UINT(WM_PULLDEVICE));
    EXPECT_EQ(all[2].message, UINT(WM_PLUGDEVICE));
    EXPECT_EQ(all[2].wParam, WPARAM(VEXO_TORVY2));
    EXPECT_EQ(m_manager->GetVexoDevType(), VEXO_TORVY2);
}

// The texts handed to the window are its own: the next controller's detection, on the detector thread,
// does not rewrite what the window still reads.
TEST_F(ControllerArrival, TheIdentityTextsHandedOutStayWhenTheNextControllerArrives) {
    CreateManager();
    const wchar_t* mark = nullptr;
    const wchar_t* version = nullptr;
    {
        SimController first(m_testbed, Model(0x413D, 0x2104)); // "VQ-KQ7L", version 010203
        ASSERT_TRUE(WaitForAnnouncements(1));
        mark = m_manager->GetDeviceMark();
        version = m_manager->GetDeviceVersion();
        first.Unplug();
        ASSERT_TRUE(WaitForAnnouncements(2));
    }
    SimController second(m_testbed, Model(0x413D, 0x2114)); // "VQ-WQZ8", version 21
    ASSERT_TRUE(WaitForAnnouncements(3));
    EXPECT_EQ(std::wstring(mark), L"VQ-KQ7L");
    EXPECT_EQ(std::wstring(version), L"010203");
    EXPECT_EQ(std::wstring(m_manager->GetDeviceMark()), L"VQ-WQZ8");
    EXPECT_EQ(std::wstring(m_manager->GetDeviceVersion()), L"21");
}

TEST_F(ControllerArrival, ASecondControllerIsIgnoredWhileTheFirstIsConnected) {
    CreateManager();
    SimController first(m_testbed, Model(0x413D, 0x2114));
    ASSERT_TRUE(WaitForAnnouncements(1));
    {
        SimController second(m_testbed, Model(0x054C, 0x05C4));
        PumpFor(2000);
        second.Unplug();
        PumpFor(1500);
    }
    EXPECT_EQ(Announcements().size(), 1u);
    EXPECT_EQ(m_manager->GetVexoDevType(), VEXO_VANDREL);
    first.Unplug();
    ASSERT_TRUE(WaitForAnnouncements(2));
    EXPECT_EQ(Announcements()[1].message, UINT(WM_PULLDEVICE));
}

TEST_F(ControllerArrival, StartupSearchAnnouncesAPresentControllerFromTheDetectorThread) {
    SimController controller(m_testbed, Model(0x054C, 0x05C4)); // "VQ-AMBREL"
    CreateManager();
    ASSERT_NE(WaitForStartupSearch(), 0u);
    ASSERT_EQ(Announcements().size(), 1u);
    EXPECT_EQ(Announcements()[0].wParam, WPARAM(VEXO_AMBRIEL2_SE));
    EXPECT_EQ(m_manager->GetVexoDevType(), VEXO_AMBRIEL2_SE);
}

TEST_F(ControllerArrival, StartupSearchLooksOnlyAtTheFirstDevicePresent) {
    ModelSpec listedOnly = Model(0x413D, 0x2114);
    listedOnly.productId = 0x2106;
    // The test bed lists the device plugged last first.
    SimController supported(m_testbed, Model(0x413D, 0x2114));
    SimController first(m_testbed, listedOnly);
    ASSERT_EQ(FirstListedProduct(), 0x2106);
    CreateManager();
    ASSERT_NE(WaitForStartupSearch(), 0u);
    EXPECT_TRUE(Announcements().empty());
    EXPECT_EQ(m_manager->GetDevType(), -1);
}

struct EditionCase {
    const char* name;
    std::optional<int> edition;
    const char* mark;
    int32_t model; // 0: no announcement
};

TEST_F(ControllerArrival, MarkGivesTheModelOfTheEditionOnly) {
    const std::vector<EditionCase> cases = {
        {"partner mark, partner edition", 1, "VQ-PELMA_", VEXO_TOLK},
        {"partner mark, standard edition", 0, "VQ-PELMA_", 0},
        {"standard mark, partner edition", 1, "VQ-KQ7L", 0},
        {"standard mark without Skin.ini", std::nullopt, "VQ-KQ7LD", VEXO_TORVY2_DONGLE},
        {"unknown mark", 0, "VQ-XXXX", 0},
    };
    for (const EditionCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetEdition(c.edition);
        ModelSpec model = Model(0x413D, 0x2114);
        model.mark = c.mark;
        SimController controller(m_testbed, model);
        CreateManager();
        ASSERT_NE(WaitForStartupSearch(), 0u);
        EXPECT_EQ(CountOf(WM_PLUGDEVICE), c.model ? 1u : 0u);
        EXPECT_EQ(m_manager->GetVexoDevType(), c.model);
        // The mark read is kept also when it names no model.
        EXPECT_EQ(std::wstring(m_manager->GetDeviceMark()), std::wstring(c.mark, c.mark + strlen(c.mark)));
        DestroyManager();
        std::lock_guard<std::mutex> guard(m_lock);
        m_announcements.clear();
    }
}

using testing_support::RunUnprivileged;

using RefusalExport = int32_t (*)(IDevice*, uint32_t*);

TEST_F(ControllerArrival, RefusedOpenIsLoggedWithItsFixAndKept) {
    SimController controller(m_testbed, Model(0x413D, 0x2114));
    const std::string node = m_testbed.RootDir() + controller.DeviceNode();
    ASSERT_EQ(chmod(node.c_str(), 0), 0);
    // The detector thread, started by the unprivileged one, runs the search without the privilege too.
    DWORD detector = 0;
    RunUnprivileged([&] {
        CreateManager();
        detector = WaitForStartupSearch(false);
    });
    ASSERT_EQ(chmod(node.c_str(), 0644), 0);
    ASSERT_NE(detector, 0u);
    EXPECT_TRUE(Announcements().empty());

    std::wstring path;
    for (const char* c = TARNOX_LIBRARY; *c; ++c) path += wchar_t(*c);
    HMODULE tarnox = LoadLibraryW(path.c_str());
    ASSERT_NE(tarnox, nullptr);
    auto refusal = reinterpret_cast<RefusalExport>(
        reinterpret_cast<void (*)()>(GetProcAddress(tarnox, "Tarnox_GetLastOpenRefusal")));
    ASSERT_NE(refusal, nullptr);
    uint32_t vidPid = 0;
    EXPECT_EQ(refusal(m_manager, &vidPid), int32_t(UsbOpenResult::AccessDenied));
    EXPECT_EQ(vidPid, 0x2114413Du);
    FreeLibrary(tarnox);

    const std::string log = common_test::ReadThreadLog(detector);
    const size_t line = log.find("Device 413D:2114 cannot be opened: permission denied");
    ASSERT_NE(line, std::string::npos) << log;
    const std::string text = log.substr(line, log.find("\r\n", line) - line);
    EXPECT_NE(text.find("70-korvane-controllers.rules"), std::string::npos) << text;
    EXPECT_NE(text.find("udevadm trigger"), std::string::npos) << text;
}

// A controller on the bus that never answers the mode query keeps the start-up search busy for half a
// minute: the creation returns before the search is over, and destroying the manager cuts it short
// without a further query.
TEST_F(ControllerArrival, CreationDoesNotWaitForTheStartupSearchOfASilentController) {
    SimController controller(m_testbed, Model(0x413D, 0x2114));
    controller.Script(kModeCommand, Reaction::Silence(), SimController::kAlways);
    const size_t searches = CountInLogs(kSearchEnded);
    CreateManager();
    EXPECT_EQ(CountInLogs(kSearchEnded), searches) << "the search ran inside the creation";
    ASSERT_TRUE(controller.WaitForCommands(1, 10s));
    DestroyManager();
    EXPECT_EQ(CountInLogs(kSearchEnded), searches + 1) << "the search is over once the manager went";
    EXPECT_EQ(controller.ReceivedCommands().size(), 1u) << "a mode query after the stop";
    EXPECT_TRUE(Announcements().empty());
}

// Shutting the manager down while the detector is identifying a controller: the controller never
// answers the mode query, so the detector is inside it when the manager goes. ASan watches that
// nothing of the manager is used after it went.
TEST_F(ControllerArrival, ShutdownWhileAControllerIsBeingIdentified) {
    for (bool inModeQuery : {false, true}) {
        SCOPED_TRACE(inModeQuery ? "in the mode query" : "in the pause after the arrival");
        CreateManager();
        SimController controller(m_testbed, Model(0x413D, 0x2114));
        controller.Script(kModeCommand, Reaction::Silence(), SimController::kAlways);
        if (inModeQuery) ASSERT_TRUE(controller.WaitForCommands(1, 10s));
        else PumpFor(100);
        DestroyManager();
        EXPECT_EQ(CountOf(WM_PLUGDEVICE), 0u);
    }
}

} // namespace
