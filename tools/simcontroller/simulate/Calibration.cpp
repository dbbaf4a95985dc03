#include "Calibration.h"

#include <chrono>

namespace simulate {

namespace {
constexpr uint8_t kCommand = 0x1B, kStart = 0x01;
constexpr int kStep = 20;                           // percent per report
constexpr std::chrono::milliseconds kInterval{400}; // between reports
} // namespace

Calibration::Calibration(simcontroller::SimController& controller) : m_controller(controller) {
    m_worker = std::thread([this] { Run(); });
    // The firmware's own answer (progress 0) goes first; the observer runs after it is queued.
    m_controller.OnCommand(kCommand, [this](const simcontroller::Bytes& packet) { OnCommand(packet); });
}

Calibration::~Calibration() {
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_alive = false;
    }
    m_changed.notify_all();
    m_worker.join();
}

void Calibration::OnCommand(const simcontroller::Bytes& packet) {
    if (packet.size() < 5) return;
    std::lock_guard<std::mutex> guard(m_mutex);
    ++m_generation;
    m_running = packet[4] == kStart;
    m_kind = packet[3];
    m_changed.notify_all();
}

void Calibration::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (m_alive) {
        m_changed.wait(lock, [this] { return !m_alive || m_running; });
        const int generation = m_generation;
        const uint8_t kind = m_kind;
        for (int progress = kStep; progress <= 100 && m_alive; progress += kStep) {
            if (m_changed.wait_for(lock, kInterval, [&] { return !m_alive || m_generation != generation; }))
                break;
            if (!m_controller.IsPlugged()) {
                m_running = false;
                break;
            }
            m_controller.SendPacket(simcontroller::SimController::ShortPacket(
                kCommand, {kind, kStart, uint8_t(progress)}));
            if (progress == 100) m_running = false;
        }
    }
}

} // namespace simulate
