#pragma once
// Sends one command through the monitor and waits for its completion.
#include "transport/Cmd.h"

#include <cstdint>
#include <type_traits>

class CUsbMonitor;

// Error codes of a sent command.
enum CmdErrorCode : uint8_t {
    CMD_ERROR_NONE = 0,
    CMD_ERROR_FAILED = 1,
    CMD_ERROR_TIMEOUT = 2,  // also: nothing sent, or cancelled
};

template <class T>
class CCmdSender {
    static_assert(std::is_same_v<T, CUsbCmd>, "commands of this system are CUsbCmd");

public:
    CCmdSender(CUsbMonitor* monitor, const CCmdPtr& cmd);
    ~CCmdSender();
    CCmdSender(const CCmdSender&) = delete;
    CCmdSender& operator=(const CCmdSender&) = delete;

    // Hands the command to the send thread and waits up to the time-out for its completion; a command
    // not completed in time, or when the monitor aborts its commands, is cancelled. Returns the command, for
    // reading its reply.
    CCmdPtr Send(uint8_t& errorCode, int32_t timeoutMs);
    uint8_t ToErrorCode(int32_t status);

private:
    CUsbMonitor* m_pMonitor;
    CCmdPtr m_cmd;
    int32_t m_nTimeout = 0;
};

extern template class CCmdSender<CUsbCmd>;
