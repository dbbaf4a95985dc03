#pragma once
// Text helpers of the network library: response-header values, URL decoding, Base64, MD5 texts,
// file names and printf-style formatting.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wevrin {

// What one header request recorded; both empty unless their header came.
struct HeaderValues {
    std::string fileName; // the "filename=" parameter of Content-Disposition, quotes removed
    std::string md5;      // the Content-MD5 value (Base64), blanks removed
};

// Records what one header line (CR LF included) says about the file.
void ParseHeaderLine(std::string_view line, HeaderValues& values);

// '%' and two hexadecimal digits of either case give that byte, '+' a blank; every other character,
// also a '%' without two digits after it, is kept. Never reads past the text.
std::string UrlDecode(std::string_view text);

// The file name a URL names: its path without query and fragment, decoded, after the last '/'
// (the whole decoded path when it has none).
std::string FileNameOfUrl(const std::string& url);

// A name that stays inside the folder it is put in: not empty, no '/', '\\' or NUL, not "." or "..".
bool IsPlainFileName(const std::string& name);

// The bytes of Base64 text; characters outside the alphabet ('=' included) are skipped. An empty
// text throws std::invalid_argument.
std::vector<uint8_t> Base64Decode(const std::string& text);

// The MD5 digest that a Content-MD5 value carries, as 32 upper-case hexadecimal digits; false when the
// value is empty or does not decode to exactly 16 bytes.
bool Md5HexFromBase64(const std::string& base64, std::string& hex);

// printf-style formatting into a string; empty when the format is refused or memory runs out.
std::string StringFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Copies the text into a fixed field of `width` characters with its terminator. False, with the field
// left as it was, when it does not fit.
bool CopyToField(wchar_t* field, size_t width, const std::wstring& text);
bool CopyToField(char* field, size_t width, const std::string& text);

} // namespace wevrin

namespace wevrin {

// The address and location of the IP-lookup page (GBK bytes, searched up to the first NUL): the text
// after the marker "您的IP地址信息: " up to the next blank, and after that blank up to "<br>" or the
// end. Both empty when the marker or the blank is missing.
void ParseIpPage(std::string_view page, std::string& ip, std::string& location);

} // namespace wevrin
