#pragma once
// Writes queued commands to the controller's OUT endpoint, one command in flight at a time.
#include "transport/CmdQ.h"

#include "Thread.h"

#include <cstdint>

class CUsbMonitor;

class CUsbSendThread : public CThread {
public:
    explicit CUsbSendThread(CUsbMonitor& monitor);
    ~CUsbSendThread() override;

    // Queues a command; false when no send thread takes commands.
    bool PushCmd(const CCmdPtr& cmd);
    // Opens the queue and starts the thread; a thread that cannot start leaves the queue closed.
    bool Launch();
    // Waits up to the time for the thread to end; true when it has ended (or never ran).
    bool WaitEnded(DWORD milliseconds);

    // Writes one packet: a short packet as one report, a long one as its frames. Returns the bytes
    // transferred; 0 when the packet cannot be sent in the reports of this device.
    uint32_t WriteToUsb(const uint8_t* data, uint32_t size);

protected:
    void LoopProcess() override;

private:
    bool SendData();
    int Transfer(uint8_t* report);
    bool Stopping() const;

    CUsbMonitor& m_monitor;
    CCmdQ m_cmdQ;
};
