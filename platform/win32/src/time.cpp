#include <chrono>
#include <ctime>
#include <mutex>
#include <sys/time.h>

#include "time_internal.h"
#include "win32/errors.h"
#include "win32/misc.h"

namespace platform::win32::detail {
namespace {
std::mutex g_tickLock;
std::function<ULONGLONG()> g_tickSource;

// 100 ns intervals between 1601-01-01 and 1970-01-01.
constexpr ULONGLONG kEpochDelta = 116444736000000000ULL;

ULONGLONG MonotonicMilliseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<ULONGLONG>(ts.tv_sec) * 1000 + static_cast<ULONGLONG>(ts.tv_nsec) / 1000000;
}

void FillSystemTime(const std::tm& tm, long milliseconds, LPSYSTEMTIME st) {
    st->wYear = static_cast<WORD>(tm.tm_year + 1900);
    st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st->wDay = static_cast<WORD>(tm.tm_mday);
    st->wHour = static_cast<WORD>(tm.tm_hour);
    st->wMinute = static_cast<WORD>(tm.tm_min);
    st->wSecond = static_cast<WORD>(tm.tm_sec);
    st->wMilliseconds = static_cast<WORD>(milliseconds);
}

ULONGLONG ToQuad(const FILETIME* ft) {
    return (static_cast<ULONGLONG>(ft->dwHighDateTime) << 32) | ft->dwLowDateTime;
}
} // namespace

ULONGLONG TickMilliseconds() {
    std::lock_guard g(g_tickLock);
    return g_tickSource ? g_tickSource() : MonotonicMilliseconds();
}

FILETIME UnixTimeToFileTime(int64_t seconds, int64_t nanoseconds) {
    ULONGLONG q = static_cast<ULONGLONG>(seconds * 10000000LL + nanoseconds / 100) + kEpochDelta;
    return FILETIME{static_cast<DWORD>(q), static_cast<DWORD>(q >> 32)};
}
} // namespace platform::win32::detail

using namespace platform::win32::detail;

void platform::test::SetTickSource(std::function<ULONGLONG()> source) {
    std::lock_guard g(g_tickLock);
    g_tickSource = std::move(source);
}

DWORD GetTickCount() { return static_cast<DWORD>(TickMilliseconds()); }
ULONGLONG GetTickCount64() { return TickMilliseconds(); }

void GetLocalTime(LPSYSTEMTIME st) {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm;
    localtime_r(&ts.tv_sec, &tm);
    FillSystemTime(tm, ts.tv_nsec / 1000000, st);
}

void GetSystemTime(LPSYSTEMTIME st) {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm;
    gmtime_r(&ts.tv_sec, &tm);
    FillSystemTime(tm, ts.tv_nsec / 1000000, st);
}

void GetSystemTimeAsFileTime(LPFILETIME ft) {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    *ft = UnixTimeToFileTime(ts.tv_sec, ts.tv_nsec);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME ft) {
    if (!st || !ft || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 || st->wDay > 31 || st->wHour > 23 ||
        st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999 || st->wYear < 1601 || st->wYear > 30827) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::tm tm{};
    tm.tm_year = st->wYear - 1900;
    tm.tm_mon = st->wMonth - 1;
    tm.tm_mday = st->wDay;
    tm.tm_hour = st->wHour;
    tm.tm_min = st->wMinute;
    tm.tm_sec = st->wSecond;
    // The fields are taken as they stand: no time zone is applied.
    time_t seconds = timegm(&tm);
    *ft = UnixTimeToFileTime(seconds, static_cast<int64_t>(st->wMilliseconds) * 1000000);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* ft, LPSYSTEMTIME st) {
    if (!ft || !st) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ULONGLONG q = ToQuad(ft);
    int64_t since1970 = static_cast<int64_t>(q) - static_cast<int64_t>(kEpochDelta);
    int64_t seconds = since1970 / 10000000;
    int64_t rest = since1970 % 10000000;
    if (rest < 0) {
        rest += 10000000;
        --seconds;
    }
    time_t t = static_cast<time_t>(seconds);
    std::tm tm;
    if (!gmtime_r(&t, &tm)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FillSystemTime(tm, static_cast<long>(rest / 10000), st);
    return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
    ULONGLONG x = ToQuad(a), y = ToQuad(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    count->QuadPart = static_cast<LONGLONG>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    frequency->QuadPart = 1000000000LL;
    return TRUE;
}
