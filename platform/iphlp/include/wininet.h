#pragma once
// WinINet: whether the machine is connected.
#include <windows.h>

#define INTERNET_CONNECTION_MODEM 0x01
#define INTERNET_CONNECTION_LAN 0x02
#define INTERNET_CONNECTION_PROXY 0x04
#define INTERNET_CONNECTION_OFFLINE 0x20
#define INTERNET_CONNECTION_CONFIGURED 0x40

// TRUE with INTERNET_CONNECTION_LAN when an adapter other than loopback is up, running and has an
// address; otherwise FALSE with the flags 0. reserved must be 0; flags may be null.
BOOL InternetGetConnectedState(LPDWORD flags, DWORD reserved);
