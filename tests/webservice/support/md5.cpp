#include "md5.h"

#include <openssl/evp.h>

#include <cstdio>

namespace webservice_test {

namespace {

std::string Digest(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
    return std::string(reinterpret_cast<char*>(digest), size);
}

} // namespace

std::string Md5Base64(std::string_view bytes) {
    std::string digest = Digest(bytes);
    unsigned char out[64];
    int size = EVP_EncodeBlock(out, reinterpret_cast<const unsigned char*>(digest.data()),
                               static_cast<int>(digest.size()));
    return std::string(reinterpret_cast<char*>(out), static_cast<size_t>(size));
}

std::string Md5HexUpper(std::string_view bytes) {
    std::string hex;
    char two[3];
    for (unsigned char c : Digest(bytes)) {
        std::snprintf(two, sizeof two, "%02X", c);
        hex += two;
    }
    return hex;
}

} // namespace webservice_test
