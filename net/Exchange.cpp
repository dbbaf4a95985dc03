#include "Exchange.h"

#include "HttpUtil.h"
#include "NetSettings.h"
#include "StaticPubFunc.h"

namespace wevrin {

std::string BodyText(const nlohmann::json& body) {
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
}

std::optional<nlohmann::json> ParseEnvelope(std::string reply) {
    CStaticPubFunc::TrimString(reply);
    if (reply.empty()) return std::nullopt;
    const std::string why = json_bounds::CheckShape(reply);
    if (!why.empty()) {
        LogPrintfA("reply refused: %s", why);
        return std::nullopt;
    }
    nlohmann::json envelope;
    try {
        envelope = nlohmann::json::parse(reply, nullptr, false, false);
    } catch (const std::bad_alloc&) {
        LogPrintfA("reply refused: out of memory");
        return std::nullopt;
    }
    if (!envelope.is_object()) {
        LogPrintfA("the reply is not a JSON object");
        return std::nullopt;
    }
    auto code = envelope.find("code");
    if (code == envelope.end() || !code->is_number() || *code != 0) return std::nullopt;
    auto data = envelope.find("data");
    return data == envelope.end() ? nlohmann::json() : std::move(*data);
}

std::optional<nlohmann::json> PostJson(const char* call, const nlohmann::json& body) {
    std::string text;
    try {
        text = BodyText(body);
    } catch (const nlohmann::json::exception& error) {
        LogPrintfA("%s, nlohmann::json::exception, %s", call, error.what());
        return std::nullopt;
    }
    std::string reply;
    if (!CHttpUtil::HttpPost(ServiceUrl() + call, reply, text, json_bounds::ReplyLimitOf(call)))
        return std::nullopt;
    return ParseEnvelope(std::move(reply));
}

std::optional<nlohmann::json> PostForm(const char* call,
                                       const std::vector<std::pair<std::string, std::string>>& form) {
    std::string reply;
    if (!CHttpUtil::HttpFormPost(ServiceUrl() + call, form, reply, json_bounds::ReplyLimitOf(call)))
        return std::nullopt;
    return ParseEnvelope(std::move(reply));
}

bool DataIsTrue(const char* operation, const std::optional<nlohmann::json>& data) {
    if (!data) return false;
    return ReadReply(operation, [&] { return data->get<bool>(); });
}

nlohmann::json UserIdMember(int64_t userId) {
    return userId == -1 ? nlohmann::json() : nlohmann::json(userId);
}

} // namespace wevrin
