#pragma once
// The configuration manager's device nodes: only the root node, and its re-enumeration.
#include <windows.h>

typedef DWORD DEVINST;
typedef DWORD DEVNODE;
typedef DEVINST* PDEVINST;
typedef DEVNODE* PDEVNODE;
typedef DWORD CONFIGRET;
typedef WCHAR* DEVINSTID_W;

#define CR_SUCCESS 0x00000000
#define CR_DEFAULT 0x00000001
#define CR_OUT_OF_MEMORY 0x00000002
#define CR_INVALID_POINTER 0x00000003
#define CR_INVALID_FLAG 0x00000004
#define CR_INVALID_DEVNODE 0x00000005
#define CR_INVALID_DEVINST CR_INVALID_DEVNODE
#define CR_NO_SUCH_DEVNODE 0x0000000D

#define CM_LOCATE_DEVNODE_NORMAL 0x00000000
#define CM_LOCATE_DEVNODE_PHANTOM 0x00000001
#define CM_LOCATE_DEVNODE_CANCELREMOVE 0x00000002
#define CM_LOCATE_DEVNODE_NOVALIDATION 0x00000004
#define CM_LOCATE_DEVNODE_BITS 0x00000007

#define CM_REENUMERATE_NORMAL 0x00000000
#define CM_REENUMERATE_SYNCHRONOUS 0x00000001
#define CM_REENUMERATE_RETRY_INSTALLATION 0x00000002
#define CM_REENUMERATE_ASYNCHRONOUS 0x00000004
#define CM_REENUMERATE_BITS 0x00000007

// The root node for a null or empty device id (or the root's own, "HTREE\ROOT\0"); any other id:
// CR_NO_SUCH_DEVNODE. Flags beyond CM_LOCATE_DEVNODE_BITS: CR_INVALID_FLAG.
CONFIGRET CM_Locate_DevNodeW(PDEVINST devInst, DEVINSTID_W deviceId, ULONG flags);
// For the root node: rescans the USB devices and queues, for every device-change registration, the
// arrivals and removals its hotplug stream has not delivered yet; returns once they are queued (all
// flag forms alike). Another node: CR_INVALID_DEVNODE; flags beyond CM_REENUMERATE_BITS:
// CR_INVALID_FLAG.
CONFIGRET CM_Reenumerate_DevNode(DEVINST devInst, ULONG flags);
