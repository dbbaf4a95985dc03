// The configuration manager's root node and its re-enumeration over the device notifications' rescan.
#include <cwchar>

#include "cfgmgr32.h"

namespace {
constexpr DEVINST kRootNode = 1;
}

CONFIGRET CM_Locate_DevNodeW(PDEVINST devInst, DEVINSTID_W deviceId, ULONG flags) {
    if (!devInst) return CR_INVALID_POINTER;
    *devInst = 0;
    if (flags & ~static_cast<ULONG>(CM_LOCATE_DEVNODE_BITS)) return CR_INVALID_FLAG;
    if (deviceId && deviceId[0] && std::wcscmp(deviceId, L"HTREE\\ROOT\\0") != 0) return CR_NO_SUCH_DEVNODE;
    *devInst = kRootNode;
    return CR_SUCCESS;
}

CONFIGRET CM_Reenumerate_DevNode(DEVINST devInst, ULONG flags) {
    if (flags & ~static_cast<ULONG>(CM_REENUMERATE_BITS)) return CR_INVALID_FLAG;
    if (devInst != kRootNode) return CR_INVALID_DEVNODE;
    platform::win32::RescanUsbDevices();
    return CR_SUCCESS;
}
