// The wireless module: takes an image in blocks over vendor control requests and checks it at the end.
#include "simcontroller/Wireless.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>

#include "simcontroller/WirelessProtocol.h"

namespace simcontroller {

namespace wl = wireless;

struct SimWirelessModule::State {
    mutable std::mutex mutex;
    bool active = false;
    uint32_t length = 0;
    uint32_t crc = 0;
    uint16_t nextBlock = 0;
    Bytes received;
    Bytes image;
    int images = 0;
    uint8_t status = wl::kStatusGood;
    std::string failure;
    std::optional<std::pair<size_t, std::string>> failAt;

    long Refuse(std::string text, int& error) {
        status = wl::kStatusFailed;
        failure = std::move(text);
        active = false;
        error = EPIPE;
        return -1;
    }

    long Handle(uint8_t requestType, uint8_t request, uint16_t value, uint16_t length, Bytes& data, int& error) {
        std::lock_guard<std::mutex> guard(mutex);
        if (requestType == wl::kRequestTypeIn && request == wl::kRequestStatus) {
            Bytes reply(wl::kStatusSize, 0);
            reply[0] = status;
            std::memcpy(reply.data() + 1, failure.data(), std::min(failure.size(), wl::kStatusSize - 2));
            if (reply.size() > length) reply.resize(length);
            data = std::move(reply);
            return long(data.size());
        }
        if (requestType != wl::kRequestTypeOut) {
            error = EPIPE;
            return -1;
        }
        switch (request) {
        case wl::kRequestBegin:
            if (data.size() != wl::kBeginSize) return Refuse("bad begin", error);
            std::memcpy(&this->length, data.data(), 4);
            std::memcpy(&crc, data.data() + 4, 4);
            active = true;
            nextBlock = 0;
            received.clear();
            status = wl::kStatusGood;
            failure.clear();
            return 0;
        case wl::kRequestBlock:
            if (!active) return Refuse("no download under way", error);
            if (value != nextBlock) return Refuse("block out of order", error);
            if (data.empty() || data.size() > wl::kBlockSize || received.size() + data.size() > this->length)
                return Refuse("block too long", error);
            if (failAt && failAt->first < received.size() + data.size()) {
                std::string text = failAt->second;
                failAt.reset();
                return Refuse(std::move(text), error);
            }
            received.insert(received.end(), data.begin(), data.end());
            ++nextBlock;
            return 0;
        case wl::kRequestEnd:
            if (!active) return Refuse("no download under way", error);
            if (received.size() != this->length) return Refuse("image incomplete", error);
            if (wl::Crc32(received.data(), received.size()) != crc) return Refuse("image CRC mismatch", error);
            active = false;
            image = received;
            ++images;
            return 0;
        default:
            error = EPIPE;
            return -1;
        }
    }
};

SimWirelessModule::SimWirelessModule(SimController& controller) : m_state(std::make_shared<State>()) {
    // A module gone before its controller leaves a handler that refuses every request.
    std::weak_ptr<State> weak = m_state;
    controller.SetVendorControl([weak](uint8_t requestType, uint8_t request, uint16_t value, uint16_t, uint16_t length,
                                         Bytes& data, int& error) -> long {
        std::shared_ptr<State> state = weak.lock();
        if (!state) {
            error = EPIPE;
            return -1;
        }
        return state->Handle(requestType, request, value, length, data, error);
    });
}

SimWirelessModule::~SimWirelessModule() = default;

void SimWirelessModule::FailAt(size_t offset, std::string detail) {
    std::lock_guard<std::mutex> guard(m_state->mutex);
    m_state->failAt.emplace(offset, std::move(detail));
}

Bytes SimWirelessModule::Image() const {
    std::lock_guard<std::mutex> guard(m_state->mutex);
    return m_state->image;
}

Bytes SimWirelessModule::Received() const {
    std::lock_guard<std::mutex> guard(m_state->mutex);
    return m_state->received;
}

int SimWirelessModule::ImagesWritten() const {
    std::lock_guard<std::mutex> guard(m_state->mutex);
    return m_state->images;
}

} // namespace simcontroller
