#pragma once
#include <string>
#include <string_view>

namespace webservice_test {

std::string Md5Base64(std::string_view bytes);   // the form of a Content-MD5 header
std::string Md5HexUpper(std::string_view bytes); // the form of a LastVersionMD5 value

} // namespace webservice_test
