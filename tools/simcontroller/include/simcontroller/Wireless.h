#pragma once
// The wireless module of a simulated controller, as the burn tool reaches it (WirelessProtocol.h). It
// keeps the images written to it and can be told to refuse a write.
#include "simcontroller/SimController.h"

#include <memory>
#include <string>

namespace simcontroller {

class SimWirelessModule {
public:
    // Takes the controller's vendor requests; either may go first.
    explicit SimWirelessModule(SimController& controller);
    ~SimWirelessModule();
    SimWirelessModule(const SimWirelessModule&) = delete;
    SimWirelessModule& operator=(const SimWirelessModule&) = delete;

    // The block that reaches this byte offset is refused with the text as the failure.
    void FailAt(size_t offset, std::string detail);
    // The bytes of the last image whose end was accepted (empty when none was).
    Bytes Image() const;
    // The bytes taken of the image under way or last written.
    Bytes Received() const;
    int ImagesWritten() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace simcontroller
