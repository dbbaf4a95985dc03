#pragma once
// glibc's wide printf family reads %s as a narrow string, the opposite of the Windows meaning the
// system's formats are written for; the layer's formatter (win32/format.h) replaces it. The standard
// headers that name these functions (<cwchar> and <string>'s std::to_wstring) are parsed first, so
// that including them again later is harmless.
#include <cwchar>
#include <string>

#pragma GCC poison swprintf vswprintf wprintf vwprintf fwprintf vfwprintf
