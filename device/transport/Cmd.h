#pragma once
// The commands the send thread writes and the receive thread completes, and the shared handle through
// which the sender, the queue and the monitor hold them.
#include "protocol/Packet.h"

#include <atomic>
#include <cstdint>
#include <mutex>

#include <windows.h>

// Command status: what a completion stores.
enum CmdStatus : int32_t {
    CMD_PENDING = 0,
    CMD_DONE = 1,
    CMD_FAILED = 2,
    CMD_CANCELLED = 3,  // timed out, replaced, drained or stopped
};

class CCmd {
public:
    static constexpr int32_t kMaxKeyBytes = 128;

    virtual ~CCmd();
    CCmd(const CCmd&) = delete;
    CCmd& operator=(const CCmd&) = delete;

    // Appends the bytes to send.
    virtual void ToPacket(CPacket& packet) = 0;
    // Takes a reply; completes the command.
    virtual bool FromPacket(CPacket& packet) = 0;

    // Stores the status, marks the command completed and signals its event. Any thread may complete a
    // command, also more than once: the last store wins and the event stays signalled.
    void Complete(int32_t status);
    int32_t GetStatus() const { return m_nStatus.load(); }
    bool IsCompleted() const { return m_bCompleted.load(); }
    HANDLE GetEvent() const { return m_hEvent; }
    // The leading bytes of the awaited reply; none for a command that awaits no reply.
    const uint8_t* GetKeyBytes() const { return m_keyBytes; }
    int32_t GetKeyBytesSize() const { return m_nKeyBytesSize; }
    // The command byte the awaited reply repeats (read from key bytes of the short or the long form),
    // or -1 when the key bytes name none. Only a reply with this byte may complete the command.
    int32_t GetAwaitedCommand() const;
    // The key bytes begin a long reply, which comes back in frames.
    bool AwaitsLongReply() const;

    // How long the command in flight may hold the next one back while awaiting its reply.
    static constexpr uint32_t kDefaultInFlightLimitMs = 10000;
    uint32_t GetInFlightLimitMs() const { return m_nInFlightLimitMs; }
    void SetInFlightLimitMs(uint32_t milliseconds) { m_nInFlightLimitMs = milliseconds; }

protected:
    // Key bytes past kMaxKeyBytes are not kept; a null or negative count keeps none.
    CCmd(const uint8_t* keyBytes, int32_t keyCount);

    uint8_t m_keyBytes[kMaxKeyBytes] = {};
    int32_t m_nKeyBytesSize = 0;
    HANDLE m_hEvent;
    std::atomic<int32_t> m_nStatus{CMD_PENDING};
    std::atomic<bool> m_bCompleted{false};
    uint32_t m_nInFlightLimitMs = kDefaultInFlightLimitMs;
};

// A request of this system with room for its reply; always on the heap.
class CUsbCmd final : public CCmd {
public:
    static constexpr uint16_t kMaxData = 2048;

    // A command that awaits no reply. Bytes past kMaxData are not kept (the helper refuses them first).
    CUsbCmd(const uint8_t* bytes, uint16_t size);
    // A command that awaits the reply beginning with the key bytes.
    CUsbCmd(const uint8_t* bytes, uint16_t size, const uint8_t* keyBytes, int32_t keyCount);
    ~CUsbCmd() override;

    void ToPacket(CPacket& packet) override;
    // Keeps up to kMaxData - 1 reply bytes; done when there were any, failed when there were none.
    bool FromPacket(CPacket& packet) override;
    // Copies up to `capacity` reply bytes out and returns how many the reply holds.
    uint16_t GetRecvData(uint8_t* buffer, size_t capacity) const;

private:
    uint16_t m_nSendSize = 0;
    uint16_t m_nRecvSize = 0;
    uint8_t m_sendData[kMaxData] = {};
    uint8_t m_recvData[kMaxData] = {};
    // A late long reply may overwrite the reply while its sender copies it out.
    mutable std::mutex m_recvLock;
};

// The placeholder in flight before any command: complete (failed) from birth.
class CNullCmd final : public CCmd {
public:
    CNullCmd();
    void ToPacket(CPacket&) override {}
    bool FromPacket(CPacket&) override { return true; }
};

// Shared handle to a heap command: a block holding an atomic use count and the command. The release
// that brings the count to zero destroys the command. Copying a handle object itself is not atomic:
// a handle that several threads read is copied under a lock.
class CCmdPtr {
public:
    CCmdPtr() = default;
    // Takes ownership; null gives an empty handle.
    explicit CCmdPtr(CCmd* cmd);
    CCmdPtr(const CCmdPtr& other);
    CCmdPtr(CCmdPtr&& other) noexcept;
    CCmdPtr& operator=(const CCmdPtr& other);
    CCmdPtr& operator=(CCmdPtr&& other) noexcept;
    ~CCmdPtr();

    CCmd* Get() const { return m_pBlock ? m_pBlock->cmd : nullptr; }
    CCmd* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset();

private:
    struct Block {
        std::atomic<int32_t> count;
        CCmd* cmd;
    };
    // Joins the block unless its count already reached zero.
    static Block* Acquire(Block* block);

    Block* m_pBlock = nullptr;
};
