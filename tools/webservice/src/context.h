#pragma once
#include <string>

namespace webservice {

class Store;
class PasswordHasher;
class FirmwareCatalogue;
class Switches;

// What the calls of the "/dev/" service share.
struct Context {
    Store& store;
    PasswordHasher& passwords;
    const FirmwareCatalogue& firmware;
    Switches& switches;
    std::string file_host_url; // base of the firmware addresses in replies
    std::string peer = {};     // address of the client of the call being served
};

// Longest texts the calls accept, in bytes.
namespace limits {
constexpr size_t kUuid = 64;
constexpr size_t kName = 512;
constexpr size_t kShortText = 64;
constexpr size_t kLongText = 1024;
constexpr size_t kEmail = 254;
constexpr size_t kPassword = 1024;
constexpr size_t kJson = 256 * 1024;
constexpr int kRecordsPerScope = 200;
} // namespace limits

} // namespace webservice
