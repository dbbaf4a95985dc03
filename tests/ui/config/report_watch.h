#pragma once
// Counts the controller's profile reports as a window receives them.
#include <skinkit/message_filter.h>

#include "WindowMessages.h"

namespace config_test {

class ReportWatch : public DuiLib::IMessageFilterUI {
public:
    LRESULT MessageHandler(UINT uMsg, WPARAM, LPARAM, bool&) override {
        if (uMsg == WM_DeviceLastConfigReport) ++reports;
        return 0;
    }
    int reports = 0;
};

} // namespace config_test
