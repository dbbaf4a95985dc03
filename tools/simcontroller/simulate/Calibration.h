#pragma once
// The controller's calibration as a user sees it: once started (A5 06 1B kind 01), it reports its
// progress in steps until 100 %, unless it is stopped or the controller leaves the bus first.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "simcontroller/SimController.h"

namespace simulate {

class Calibration {
public:
    explicit Calibration(simcontroller::SimController& controller);
    ~Calibration();
    Calibration(const Calibration&) = delete;
    Calibration& operator=(const Calibration&) = delete;

private:
    void OnCommand(const simcontroller::Bytes& packet);
    void Run();

    simcontroller::SimController& m_controller;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_alive = true;
    int m_generation = 0;  // one more on every start or stop: a run of an older one ends
    bool m_running = false;
    uint8_t m_kind = 0;
    std::thread m_worker;
};

} // namespace simulate
