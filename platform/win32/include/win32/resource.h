#pragma once
// Data the build embeds into a module (cmake: platform_add_resource) and the version information made
// from the project version (platform_add_version_resource).
#include "win32/types.h"

#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)
#define RT_VERSION MAKEINTRESOURCEW(16)
#define VS_VERSION_INFO 1

// A module's resource by type and name, each an integer (MAKEINTRESOURCEW) or a name compared without
// regard to case; module NULL is the executable. Unknown type: ERROR_RESOURCE_TYPE_NOT_FOUND, unknown
// name: ERROR_RESOURCE_NAME_NOT_FOUND. The data is read-only and lives as long as the module.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL resourceData);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Resource data lives as long as its module; nothing is released and the answer is FALSE, as in Win32.
BOOL FreeResource(HGLOBAL resourceData);

#define VS_FFI_SIGNATURE 0xFEEF04BDu
#define VS_FFI_STRUCVERSION 0x00010000u
#define VS_FFI_FILEFLAGSMASK 0x0000003Fu
#define VOS_UNKNOWN 0x00000000u
#define VFT_APP 0x00000001u
#define VFT_DLL 0x00000002u

typedef struct tagVS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS; // major << 16 | minor
    DWORD dwFileVersionLS; // build << 16 | revision
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
} VS_FIXEDFILEINFO;
static_assert(sizeof(VS_FIXEDFILEINFO) == 52, "the build emits 13 double words");

// Version information of the executable or a loaded library, by its path: the VS_VERSION_INFO
// resource of type RT_VERSION, which holds only the fixed part. Any other existing file: 0 with
// ERROR_RESOURCE_TYPE_NOT_FOUND; a missing one: 0 with the file error.
DWORD GetFileVersionInfoSizeW(LPCWSTR fileName, LPDWORD handle);
BOOL GetFileVersionInfoW(LPCWSTR fileName, DWORD handle, DWORD length, LPVOID data);
// Only the root block L"\\" is answered: a pointer to the VS_FIXEDFILEINFO inside the block.
BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* buffer, UINT* length);

// The table the build links into each module with resources: the linker gathers one entry per
// platform_add_resource call between begin and end, and the module exports the table under the name
// platform_resource_table. Type and name are integers below 0x10000 or ASCII names.
struct PlatformResource {
    const char* type;
    const char* name;
    const void* data;
    size_t size;
};
struct PlatformResourceTable {
    const PlatformResource* begin;
    const PlatformResource* end;
};
static_assert(sizeof(PlatformResource) == 32, "the generated assembler writes four 8-byte fields");
