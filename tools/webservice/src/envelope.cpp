#include "envelope.h"

namespace webservice {

nlohmann::json Envelope(int code, const std::string& msg, nlohmann::json data) {
    return nlohmann::json{{"code", code}, {"msg", msg}, {"data", std::move(data)}};
}

nlohmann::json Success(nlohmann::json data) {
    return Envelope(0, "success", std::move(data));
}

std::string Dump(const nlohmann::json& reply) {
    return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace webservice
