#pragma once
#include <string>
#include <string_view>

namespace webservice {

std::string Md5(std::string_view bytes);    // the 16-byte digest
std::string Base64(std::string_view bytes); // standard alphabet, padded
std::string HexUpper(std::string_view bytes);
// Bytes from the system's cryptographic generator; throws when it fails.
std::string RandomBytes(size_t count);

} // namespace webservice
