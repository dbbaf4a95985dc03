#pragma once
// The configuration records of the web service, the configuration lists and the network library's
// shared-configuration import that the configuration conversions read. Narrow texts are in the ANSI
// code page unless a field says otherwise.
#include <cstdint>
#include <string>

#include "INet.h" // stNetSharedConfig

namespace DuiLib {
class CControlUI;
}

// One stored configuration as the web service lists it.
struct stConfigInfo {
    int64_t id = 0; // ids are 64-bit wherever they are stored
    int64_t userId = 0;
    std::string phoneUuid;
    std::string devUuid;
    std::string configName;
    std::string configJson; // the byte-array text
    int configType = 1;
    int activation = 0;
    std::string firmwareVersion;
    std::string kvzrVersion = "0";
    int kvzrVersionNumber = 0; // 0x34 to 0x37; 0 when unknown
    DuiLib::CControlUI* listRow = nullptr;
};

// One configuration as a configuration list shows it.
struct stConfigData {
    int64_t id = 0;
    int64_t userId = 0;
    std::string phoneUuid;
    std::string devUuid;
    std::string configName;
    std::string configJson; // the byte-array text
    std::string firmwareVersion;
    std::string kvzrVersion = "0";
    int nKvzrVersion = 0; // 0x34 to 0x37; 0 when unknown
};

// The protocol a stored configuration was made for: its own number, else the one its image length
// implies (240 bytes 0x35, 280 bytes 0x36, 484 bytes 0x37, the connected protocol for other lengths).
int ProtocolOfStoredConfig(int nProtocolNumber, uint16_t nLength);
