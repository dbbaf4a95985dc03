#include "host_faults.h"

#include <httplib.h>

#include "dev_service.h"
#include "webservice/switches.h"

namespace webservice {

bool AnswerHostFault(Switches& switches, const Fault& fault, httplib::Response& response,
                     const std::string& canned_type) {
    response.set_header(kFaultHeader, "1");
    if (fault.delay.count() > 0 && !switches.Delay(fault.delay)) {
        response.status = 503; // shutting down
        return true;
    }
    if (fault.http_500) {
        response.status = 500;
        response.set_content("Internal Server Error", "text/plain");
        return true;
    }
    response.status = 200;
    if (fault.empty_body) return true;
    if (fault.body) {
        response.set_content(*fault.body, canned_type);
        return true;
    }
    return false;
}

} // namespace webservice
