// The stand-in web service's "/dev/" calls: any body sent to any call (as JSON, or as the multipart form
// of the deletions), answered by the service's own handler over one store that lives for the process.
#include <httplib.h>

#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "dev_service.h"
#include "firmware.h"
#include "password.h"
#include "store.h"
#include "webservice/switches.h"

namespace {

constexpr const char* kCalls[] = {
    "queryFirewareList", "userLogin", "register",  "queryConfigList", "queryMacroList",
    "renameConfig",      "delConfig", "addConfig", "changeConfig",    "shareConfig",
    "importShareConfig", "delMacro",  "addMacro",  "changeMacro",     "noSuchCall",
};
constexpr size_t kMaxRequestBytes = 512 * 1024;

struct Service {
    Service()
        : store(fuzz::ScratchFolder() / "service.sqlite"),
          // The cheapest cost the library takes: the harness is after the handlers, not the hashing.
          passwords(webservice::Argon2Cost{1, 8, 1}),
          firmware(webservice::FirmwareCatalogue::Load(WEBSERVICE_FIRMWARE_FILE)),
          context{store, passwords, firmware, switches, "https://127.0.0.1:1"} {}

    webservice::Store store;
    webservice::PasswordHasher passwords;
    webservice::FirmwareCatalogue firmware;
    webservice::Switches switches;
    webservice::Context context;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Service* service = new Service();
    fuzz::Input in(data, size);
    const uint8_t call = in.Byte();
    const bool asForm = in.Byte() & 1;
    httplib::Request request;
    request.method = "POST";
    request.path = std::string("/dev/") + kCalls[call % std::size(kCalls)];
    const std::string body = in.RestString();
    if (asForm) {
        request.set_header("Content-Type", "multipart/form-data; boundary=fuzz");
        request.files.emplace("id", httplib::MultipartFormData{"id", body, "", ""});
    } else {
        request.set_header("Content-Type", "application/json");
        request.body = body;
    }
    const nlohmann::json reply = webservice::DevServiceReply(service->context, request, kMaxRequestBytes);
    // Every call answers with an envelope, whatever it was sent.
    if (!reply.is_object() || !reply.contains("code")) __builtin_trap();
    return 0;
}
