// The burn tool: finds the controller by its USB ids and the HID collection of its command interface,
// writes the image to its wireless module over vendor control requests and reports on standard output:
// progress lines "[bar] NN% (done/total)", "All images burn successfully" at the end, or
// "Error during download (<detail>)" and exit code 1.
#include <libusb.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BurnToolArgs.h"
#include "simcontroller/WirelessProtocol.h"

namespace {

namespace wl = simcontroller::wireless;
using Bytes = std::vector<uint8_t>;

constexpr unsigned kTimeOutMs = 5000;
constexpr int kBarWidth = 20;

int Fail(const std::string& detail) {
    std::printf("Error during download (%s)\n", detail.c_str());
    std::fflush(stdout);
    return 1;
}

// Whether a report descriptor opens an application collection of this usage page and usage.
bool HasCollection(const Bytes& descriptor, uint16_t usagePage, uint16_t usage) {
    uint32_t page = 0, lastUsage = 0;
    for (size_t i = 0; i < descriptor.size();) {
        const uint8_t prefix = descriptor[i];
        const size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (i + 1 + size > descriptor.size()) break;
        uint32_t value = 0;
        for (size_t b = 0; b < size; ++b)
            value |= uint32_t(descriptor[i + 1 + b]) << (8 * b);
        switch (prefix & 0xFC) {
        case 0x04: page = value; break;       // Usage Page
        case 0x08: lastUsage = value; break;  // Usage
        case 0xA0:                            // Collection
            if (value == 1 && page == usagePage && lastUsage == usage) return true;
            break;
        default: break;
        }
        i += 1 + size;
    }
    return false;
}

// The device's interface whose report descriptor holds the collection; -1 when none does.
int FindInterface(libusb_device_handle* handle, libusb_device* device, uint16_t usagePage, uint16_t usage) {
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) != 0) return -1;
    int found = -1;
    for (int i = 0; i < config->bNumInterfaces && found < 0; ++i) {
        const libusb_interface_descriptor& alt = config->interface[i].altsetting[0];
        if (alt.bInterfaceClass != LIBUSB_CLASS_HID) continue;
        Bytes descriptor(1024);
        const int got = libusb_control_transfer(handle, uint8_t(LIBUSB_ENDPOINT_IN) | uint8_t(LIBUSB_RECIPIENT_INTERFACE),
                                                LIBUSB_REQUEST_GET_DESCRIPTOR, uint16_t(LIBUSB_DT_REPORT << 8),
                                                alt.bInterfaceNumber, descriptor.data(), uint16_t(descriptor.size()),
                                                kTimeOutMs);
        if (got <= 0) continue;
        descriptor.resize(size_t(got));
        if (HasCollection(descriptor, usagePage, usage)) found = alt.bInterfaceNumber;
    }
    libusb_free_config_descriptor(config);
    return found;
}

libusb_device_handle* OpenController(libusb_context* context, const burntool::Arguments& args, std::string& error) {
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    if (count < 0) {
        error = "cannot list USB devices";
        return nullptr;
    }
    libusb_device_handle* chosen = nullptr;
    error = "device not found";
    for (ssize_t i = 0; i < count && !chosen; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(list[i], &descriptor) != 0 || descriptor.idVendor != args.vendorId ||
            descriptor.idProduct != args.productId)
            continue;
        libusb_device_handle* handle = nullptr;
        if (libusb_open(list[i], &handle) != 0) {
            error = "device cannot be opened";
            continue;
        }
        if (FindInterface(handle, list[i], args.usagePage, args.usage) >= 0) {
            chosen = handle;
        } else {
            error = "device has no matching HID collection";
            libusb_close(handle);
        }
    }
    libusb_free_device_list(list, 1);
    return chosen;
}

// The module's own account of a refused request.
std::string ModuleFailure(libusb_device_handle* handle, const std::string& fallback) {
    uint8_t status[wl::kStatusSize] = {};
    const int got = libusb_control_transfer(handle, wl::kRequestTypeIn, wl::kRequestStatus, 0, 0, status,
                                            sizeof status, kTimeOutMs);
    if (got < 2 || status[0] != wl::kStatusFailed || status[1] == 0) return fallback;
    status[sizeof status - 1] = 0;
    return reinterpret_cast<const char*>(status + 1);
}

bool Send(libusb_device_handle* handle, uint8_t request, uint16_t value, const uint8_t* data, size_t size) {
    return libusb_control_transfer(handle, wl::kRequestTypeOut, request, value, 0, const_cast<uint8_t*>(data),
                                   uint16_t(size), kTimeOutMs) == int(size);
}

void PrintProgress(size_t done, size_t total) {
    const int percent = total ? int(done * 100 / total) : 100;
    const int filled = percent * kBarWidth / 100;
    std::printf("[%s%s] %d%% (%zu/%zu)\n", std::string(size_t(filled), '#').c_str(),
                std::string(size_t(kBarWidth - filled), ' ').c_str(), percent, done, total);
    std::fflush(stdout);
}

int Burn(libusb_device_handle* handle, const Bytes& image) {
    uint8_t begin[wl::kBeginSize] = {};
    const uint32_t length = uint32_t(image.size());
    const uint32_t crc = wl::Crc32(image.data(), image.size());
    std::memcpy(begin, &length, 4);
    std::memcpy(begin + 4, &crc, 4);
    if (!Send(handle, wl::kRequestBegin, 0, begin, sizeof begin))
        return Fail(ModuleFailure(handle, "module refused the download"));
    PrintProgress(0, image.size());
    size_t done = 0;
    for (uint16_t block = 0; done < image.size(); ++block) {
        const size_t size = std::min(wl::kBlockSize, image.size() - done);
        if (!Send(handle, wl::kRequestBlock, block, image.data() + done, size))
            return Fail(ModuleFailure(handle, "block " + std::to_string(block) + " not written"));
        done += size;
        PrintProgress(done, image.size());
    }
    if (!Send(handle, wl::kRequestEnd, 0, nullptr, 0)) return Fail(ModuleFailure(handle, "image not accepted"));
    std::printf("All images burn successfully\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string error;
    const std::optional<burntool::Arguments> args =
        burntool::ParseArguments(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!args) return Fail(error);

    std::ifstream in(args->image, std::ios::binary);
    if (!in.is_open()) return Fail("cannot open " + args->image);
    const Bytes image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Fail("cannot read " + args->image);
    if (image.empty()) return Fail("empty image " + args->image);
    std::printf("Burning %s (%zu bytes) to %04x:%04x\n", args->image.c_str(), image.size(), args->vendorId,
                args->productId);

    libusb_context* context = nullptr;
    if (libusb_init(&context) != 0) return Fail("USB not available");
    libusb_device_handle* handle = OpenController(context, *args, error);
    int result = handle ? Burn(handle, image) : Fail(error);
    if (handle) libusb_close(handle);
    libusb_exit(context);
    return result;
}
