// Masking of secrets in logged bodies, replies, URLs and header lines. A tolerant scan, not a parser:
// what it cannot read stays as it is, so a malformed reply is still logged.
#include <cctype>

#include "HttpSettings.h"

namespace common_http {
namespace {

constexpr std::string_view kMask = "***";

bool IsSecretName(std::string_view name) {
    static const std::string_view secrets[] = {
        "pass",  "pwd",    "checkcode", "verifycode", "verificationcode", "captcha",
        "token", "secret", "session",   "cookie",     "authorization",    "apikey"};
    std::string folded;
    for (char c : name)
        if (c != '_' && c != '-' && c != '.')
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto s : secrets)
        if (folded.find(s) != std::string::npos) return true;
    return false;
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

size_t SkipBlanks(std::string_view t, size_t at) {
    while (at < t.size() && (t[at] == ' ' || t[at] == '\t' || t[at] == '\r' || t[at] == '\n'))
        ++at;
    return at;
}

// Just past the closing quote of the JSON string opening at `at`, or the end of the text.
size_t StringEnd(std::string_view t, size_t at) {
    for (size_t i = at + 1; i < t.size(); ++i) {
        if (t[i] == '\\')
            ++i;
        else if (t[i] == '"')
            return i + 1;
    }
    return t.size();
}

// Just past the JSON value starting at `at`: a string, a whole object or array, or a bare scalar.
size_t ValueEnd(std::string_view t, size_t at) {
    if (at >= t.size()) return at;
    if (t[at] == '"') return StringEnd(t, at);
    if (t[at] == '{' || t[at] == '[') {
        int depth = 0;
        for (size_t i = at; i < t.size();) {
            char c = t[i];
            if (c == '"') {
                i = StringEnd(t, i);
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if ((c == '}' || c == ']') && --depth == 0) return i + 1;
            ++i;
        }
        return t.size();
    }
    size_t i = at;
    while (i < t.size() && std::string_view(",}] \t\r\n").find(t[i]) == std::string_view::npos)
        ++i;
    return i;
}

bool AtLineStart(std::string_view t, size_t at) {
    while (at > 0 && (t[at - 1] == ' ' || t[at - 1] == '\t'))
        --at;
    return at == 0 || t[at - 1] == '\n' || t[at - 1] == '\r';
}

} // namespace

std::string MaskSecrets(std::string_view t) {
    std::string out;
    out.reserve(t.size());
    size_t i = 0;
    while (i < t.size()) {
        const char c = t[i];
        if (c == '"') {
            // A JSON string; when it is a member name, the value after the colon may be a secret.
            size_t end = StringEnd(t, i);
            std::string_view name = t.substr(i + 1, end > i + 1 ? end - i - 2 : 0);
            out.append(t.substr(i, end - i));
            size_t colon = SkipBlanks(t, end);
            if (colon < t.size() && t[colon] == ':' && IsSecretName(name)) {
                size_t value = SkipBlanks(t, colon + 1);
                out.append(t.substr(end, value - end));
                if (value < t.size()) {
                    out += '"';
                    out += kMask;
                    out += '"';
                }
                i = ValueEnd(t, value);
            } else {
                i = end;
            }
            continue;
        }
        if (IsNameChar(c) && (i == 0 || !IsNameChar(t[i - 1]))) {
            size_t end = i;
            while (end < t.size() && IsNameChar(t[end]))
                ++end;
            std::string_view name = t.substr(i, end - i);
            out.append(name);
            i = end;
            if (end < t.size() && IsSecretName(name)) {
                if (t[end] == '=') {
                    // A form or query parameter: the value runs to the next separator.
                    size_t valueEnd = end + 1;
                    while (valueEnd < t.size() &&
                           std::string_view("&; \t\r\n\"'").find(t[valueEnd]) == std::string_view::npos)
                        ++valueEnd;
                    out += '=';
                    out += kMask;
                    i = valueEnd;
                } else if (t[end] == ':' && AtLineStart(t, end - name.size())) {
                    // A header line: the value runs to the end of the line.
                    size_t valueEnd = t.find_first_of("\r\n", end);
                    if (valueEnd == std::string_view::npos) valueEnd = t.size();
                    out += ": ";
                    out += kMask;
                    i = valueEnd;
                }
            }
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace common_http
