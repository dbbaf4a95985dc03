#pragma once
// libPellinor: the installer's checks and process termination. The five installer exports take the
// installer's plug-in form (nsis/pluginapi.h); the plain functions give the same answers for a direct
// argument and are exported as well.
#include "nsis/pluginapi.h"
#include "win32/types.h"

#define PELLINOR_API extern "C" __attribute__((visibility("default")))

// Each pops its argument (if any) and pushes exactly one decimal result.
#define PELLINOR_INSTALLER_EXPORT(name)                                                                \
    PELLINOR_API void name(HWND hwndParent, int string_size, char* variables, nsis::stack_t** stacktop,  \
                           nsis::extra_parameters* extra)
PELLINOR_INSTALLER_EXPORT(IsFileExists);
PELLINOR_INSTALLER_EXPORT(IsLegalPort);
PELLINOR_INSTALLER_EXPORT(IsRealIP);
PELLINOR_INSTALLER_EXPORT(IsXPsp3Or2K3sp2Early);
PELLINOR_INSTALLER_EXPORT(NSISTerminateProcess);

// 1 when the path may be read (a file or a folder), else 0; a null path gives 0.
PELLINOR_API int IsFileExistsImpl(const char* path);
// 1 for 1025 to 65534, else 0.
PELLINOR_API int IsLegalPortImpl(unsigned int port);
// 0 for "0.0.0.0" and for a text holding anything but digits, '.' and ':'; else 1 (the empty text
// too). A null text gives 0.
PELLINOR_API int IsRealIPImpl(const char* text);
// 1 for a system older than XP Service Pack 3 or Server 2003 Service Pack 2, 0 for that level or newer,
// -1 when that cannot be told.
PELLINOR_API int IsXPsp3Or2K3sp2EarlyImpl();
// Ends every process of the calling user whose program file name is `name` (any case; a trailing
// ".exe" of `name` may be left out of the running program's name). 1 when all of them were ended or
// none runs, 0 when one was not or the processes cannot be listed; a null name gives 0.
PELLINOR_API int TerminateProcessByName(const char* name);
// 1 when that process was ended, else 0.
PELLINOR_API int TerminateProcessById(DWORD processId);
