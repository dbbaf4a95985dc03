#pragma once
// Descriptions of the command bytes, for the transport's log lines.
#include <cstdint>

// The description of a command byte (UTF-8), or "Unknown Package". The table is constant, so any
// thread may call this at any time.
const char* GetCmdName(uint8_t command);
