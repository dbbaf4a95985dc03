#pragma once
// The Win32 stand-in in one include. Each area has its own header under win32/.
#include "win32/types.h"
#include "win32/errors.h"
#include "win32/heap.h"
#include "win32/handles.h"
#if __has_include("win32/sync.h")
#include "win32/sync.h"
#endif
#if __has_include("win32/misc.h")
#include "win32/misc.h"
#endif
#if __has_include("win32/text.h")
#include "win32/text.h"
#endif
#if __has_include("win32/format.h")
#include "win32/format.h"
#endif
#if __has_include("win32/file.h")
#include "win32/file.h"
#endif
#if __has_include("win32/profile.h")
#include "win32/profile.h"
#endif
#if __has_include("win32/module.h")
#include "win32/module.h"
#endif
#if __has_include("win32/resource.h")
#include "win32/resource.h"
#endif
#include "win32/test.h"
#if __has_include("win32/messages.h")
#include "win32/messages.h"
#endif
#if __has_include("win32/window.h")
#include "win32/window.h"
#endif
#if __has_include("win32/input.h")
#include "win32/input.h"
#endif
#if __has_include("win32/process.h")
#include "win32/process.h"
#endif
#if __has_include("win32/shell.h")
#include "win32/shell.h"
#endif
#if __has_include("win32/device.h")
#include "win32/device.h"
#endif
#if __has_include("win32/toolhelp.h")
#include "win32/toolhelp.h"
#endif
#if __has_include("win32/ioctl.h")
#include "win32/ioctl.h"
#endif
// Banned glibc wide printf family (their %s is narrow): included last, after every standard header above.
#if __has_include("win32/poison.h")
#include "win32/poison.h"
#endif
