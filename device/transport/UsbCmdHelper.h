#pragma once
// What the device objects send through: queue and return, queue and wait for the write, or queue and
// wait for the reply recognised by its key bytes. Any thread may call it.
#include <cstddef>
#include <cstdint>

class CUsbMonitor;
class CUsbCmd;

class CUsbCmdHelper {
public:
    static constexpr int32_t kSendOnlyTimeoutMs = 5000;

    explicit CUsbCmdHelper(CUsbMonitor* monitor);
    ~CUsbCmdHelper();
    CUsbCmdHelper(const CUsbCmdHelper&) = delete;
    CUsbCmdHelper& operator=(const CUsbCmdHelper&) = delete;

    // Requests are 1 to 2048 bytes; others, and key counts outside 1 to 128, are refused with error
    // code 1 (ERROR_INVALID_PARAMETER) and nothing is queued.

    // Queues a command that awaits no reply and returns at once; false when refused, and false
    // (ERROR_NOT_READY) when the queue cancelled it at once because no send thread runs.
    bool SendCmdOnlyNoWait(const uint8_t* bytes, uint16_t size);
    // The same for a read whose reply comes back through the receive callbacks: it returns at once,
    // but the command stays in flight until the reply beginning with the key bytes has arrived whole
    // (a long reply's last frame) or kNoWaitReadLimitMs passed, so that no later command is sent
    // into the middle of its reply.
    static constexpr uint32_t kNoWaitReadLimitMs = 3000;
    bool SendCmdOnlyNoWait(const uint8_t* bytes, uint16_t size, const uint8_t* keyBytes, int32_t keyCount);
    // Queues a command that awaits no reply and waits up to 5000 ms for it to be written.
    void SendCmdOnly(const uint8_t* bytes, uint16_t size, uint8_t& errorCode);
    // Queues a command and waits up to the time-out for the reply that begins with the key bytes. On
    // error code 0 the reply is copied into the buffer (no more than its capacity) and its copied size
    // stored; on any other code neither is written.
    void SendRecvCmdKeyword(const uint8_t* bytes, uint16_t size, const uint8_t* keyBytes, int32_t keyCount,
                            uint8_t* reply, size_t replyCapacity, uint16_t& replySize, uint8_t& errorCode,
                            int32_t timeoutMs);

private:
    bool Acceptable(const char* method, const uint8_t* bytes, uint16_t size) const;
    bool AcceptableKey(const char* method, const uint8_t* keyBytes, int32_t keyCount) const;
    bool QueueNoWait(CUsbCmd* cmd);

    CUsbMonitor* m_pMonitor;
};
