#include "NetText.h"

extern "C" {
#include <b64/cdecode.h>
}

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "Md5.h"

namespace wevrin {

namespace {

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string_view WithoutLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

void ParseHeaderLine(std::string_view line, HeaderValues& values) {
    if (Contains(line, "Content-Disposition")) {
        size_t start = 0;
        while (start <= line.size()) {
            size_t end = line.find(';', start);
            std::string_view part =
                line.substr(start, end == std::string_view::npos ? line.npos : end - start);
            size_t at = part.find("filename=");
            if (at != std::string_view::npos) {
                std::string_view name = WithoutLineEnd(part.substr(at + 9));
                if (Contains(name, "\"")) {
                    name = name.size() >= 2 ? name.substr(1, name.size() - 2) : std::string_view();
                }
                values.fileName.assign(name);
                break;
            }
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    if (Contains(line, "Content-MD5")) {
        size_t colon = line.find(':');
        std::string_view value = colon == std::string_view::npos ? line : line.substr(colon + 1);
        size_t lineEnd = value.rfind("\r\n");
        if (lineEnd != std::string_view::npos) value = value.substr(0, lineEnd);
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front())))
            value.remove_prefix(1);
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
            value.remove_suffix(1);
        values.md5.assign(value);
    }
}

std::string UrlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else if (c == '+') {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string FileNameOfUrl(const std::string& url) {
    std::string_view path = url;
    size_t end = path.find_first_of("?#");
    if (end != std::string_view::npos) path = path.substr(0, end);
    std::string decoded = UrlDecode(path);
    size_t slash = decoded.rfind('/');
    return slash == std::string::npos ? decoded : decoded.substr(slash + 1);
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::vector<uint8_t> Base64Decode(const std::string& text) {
    if (text.empty())
        throw std::invalid_argument(std::string(__FILE__) + ":" + std::to_string(__LINE__) +
                                    " input.empty()");
    std::vector<uint8_t> bytes(text.size(), 0);
    base64_decodestate state;
    base64_init_decodestate(&state);
    int length = base64_decode_block(text.data(), static_cast<int>(text.size()),
                                     reinterpret_cast<char*>(bytes.data()), &state);
    bytes.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return bytes;
}

bool Md5HexFromBase64(const std::string& base64, std::string& hex) {
    if (base64.empty()) return false;
    std::vector<uint8_t> digest = Base64Decode(base64);
    if (digest.size() != 16) return false;
    hex = CMD5::BytesToHexString(digest.data(), digest.size());
    return true;
}

std::string StringFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        try {
            text.resize(static_cast<size_t>(length) + 1);
            std::vsnprintf(text.data(), text.size(), format, args);
            text.resize(static_cast<size_t>(length));
        } catch (...) {
            text.clear();
        }
    }
    va_end(args);
    return text;
}

bool CopyToField(wchar_t* field, size_t width, const std::wstring& text) {
    if (width == 0 || text.size() >= width) return false;
    std::wmemcpy(field, text.c_str(), text.size() + 1);
    return true;
}

bool CopyToField(char* field, size_t width, const std::string& text) {
    if (width == 0 || text.size() >= width) return false;
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

} // namespace wevrin

namespace wevrin {

void ParseIpPage(std::string_view page, std::string& ip, std::string& location) {
    // The marker in GBK (code page 936).
    static const std::string_view kMarker("\xC4\xFA\xB5\xC4IP\xB5\xD8\xD6\xB7\xD0\xC5\xCF\xA2: ", 16);
    ip.clear();
    location.clear();
    page = page.substr(0, page.find('\0'));
    size_t marker = page.find(kMarker);
    if (marker == std::string_view::npos) return;
    size_t start = marker + kMarker.size();
    size_t blank = page.find(' ', start);
    if (blank == std::string_view::npos) return;
    ip.assign(page.substr(start, blank - start));
    size_t end = page.find("<br>", blank);
    location.assign(page.substr(blank + 1, end == std::string_view::npos ? page.npos : end - blank - 1));
}

} // namespace wevrin
