#pragma once
// Reads the controller's IN endpoint: reassembles long packets, completes the command in flight when
// its reply arrives, and hands every report to the named receive callbacks.
#include "transport/UsbMonitor.h"

#include "protocol/RecvPacket.h"

#include "Thread.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

class CUsbRecvThread : public CThread {
public:
    explicit CUsbRecvThread(CUsbMonitor& monitor);
    ~CUsbRecvThread() override;

    bool WaitEnded(DWORD milliseconds);

    // One received report of the report size.
    void OnRecvData(const uint8_t* data, int32_t size);
    // Calls every callback in name order with the bytes; the OR of their results.
    bool Call_cbs(const uint8_t* data, int32_t size);
    bool RegisterSlot(const std::wstring& name, RecvCallback callback);
    void RemoveAllSlots();

protected:
    void LoopProcess() override;

private:
    void ReadFromUsb();
    void OnLongFrame(const uint8_t* data, int32_t size);
    void OnShortReport(const uint8_t* data, int32_t size);
    bool Stopping() const;

    CUsbMonitor& m_monitor;
    std::shared_ptr<CRecvPacket> m_pRecvPacket;
    // Changed by the device manager's thread while this thread calls it.
    std::map<std::wstring, RecvCallback> m_slots;
    std::mutex m_slotsLock;
};
