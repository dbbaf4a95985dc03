#pragma once
// The usbfs side every emulated USB node shares: URB bookkeeping, the standard requests of a device
// with one interface, its claims and its kernel driver. What each device answers on its endpoints and
// its control requests stays with the device.
#include "simcontroller/Model.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

typedef struct _UMockdevIoctlClient UMockdevIoctlClient;
typedef struct _UMockdevIoctlData UMockdevIoctlData;

namespace simcontroller::usbfs {

// A URB as the host submitted it and as it will be reaped.
struct Urb {
    uint64_t sequence = 0;      // submission order, where a device needs it
    unsigned long address = 0;  // of the usbdevfs_urb in the host's memory
    uint8_t type = 0;
    uint8_t endpoint = 0;
    int bufferLength = 0;
    int status = 0;
    int actualLength = 0;
    Bytes data;             // bytes to put into the host's buffer when reaped
    size_t dataOffset = 0;  // 8 for control transfers, behind the setup packet
};

// An ioctl answer, given to umockdev once the lock is released.
struct Completion {
    UMockdevIoctlClient* client;  // referenced until completed
    long result;
    int error;
};

// The device's one interface and who holds it, as a request sees them.
struct Interface {
    uint8_t number;
    uint8_t endpointIn;
    uint8_t endpointOut;
    uint8_t deviceNumber;
    int speed;                 // a USB_SPEED_* value
    const char* kernelDriver;  // the driver the kernel binds to the interface
    UMockdevIoctlClient*& claimedBy;
    bool& driverBound;
    std::set<uint8_t>& halted;
    std::function<void()> detachDriver;
    std::function<void()> attachDriver;
    // A control request: the reply's length, or -1 with error set. data holds the OUT bytes on entry
    // and the IN bytes on return.
    std::function<long(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint16_t length,
                       Bytes& data, int& error)>
        control;
};

// The descriptors a device gives on request.
struct Descriptors {
    std::function<Bytes()> device;
    std::function<Bytes()> configuration;
    std::function<std::optional<Bytes>(uint8_t index)> string;
};

// Trims a control reply to the host's length into data and gives its length.
long Reply(Bytes bytes, uint16_t length, Bytes& data);
// Answers the standard device and endpoint control requests; nullopt for one the device answers itself.
std::optional<long> StandardControl(const Descriptors& descriptors, std::set<uint8_t>& halted, uint8_t requestType,
                                    uint8_t request, uint16_t value, uint16_t index, uint16_t length, Bytes& data);

UMockdevIoctlClient* Ref(UMockdevIoctlClient* client);
// Answers each completion and drops its reference.
void Complete(std::vector<Completion>& done);

// Answers the requests that every node answers alike; nullopt for one the device answers itself
// (URB submission, discarding and reaping, reset).
std::optional<long> StandardRequest(Interface& interface, UMockdevIoctlClient* client, unsigned long request,
                                    UMockdevIoctlData* arg, int& error);
long Claim(Interface& interface, UMockdevIoctlClient* client, unsigned number, int& error);

// Takes a submitted URB. Control transfers complete here; a transfer of an accepted type on one of the
// interface's endpoints claims the interface, completes stalled on a halted endpoint and otherwise goes
// to `transfer` with a reader of the host's OUT bytes.
long SubmitUrb(Interface& interface, UMockdevIoctlClient* client, UMockdevIoctlData* arg,
               const std::set<uint8_t>& types, std::deque<Urb>& completed,
               const std::function<void(Urb urb, const std::function<Bytes()>& readBuffer)>& transfer, int& error);
long DiscardUrb(std::deque<Urb>& pending, std::deque<Urb>& completed, UMockdevIoctlData* arg, int& error);
// Writes a reaped URB into the host's memory behind its resolved urb pointer.
void FillReap(UMockdevIoctlData* pointer, const Urb& urb);
// Transfers in flight end as the kernel ends them when a device goes: shut down.
void ShutDown(std::deque<Urb>& pending, std::deque<Urb>& completed);

}  // namespace simcontroller::usbfs
