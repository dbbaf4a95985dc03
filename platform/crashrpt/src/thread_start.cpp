// Every thread of the program gets an alternate signal stack at its start, also the threads that
// libraries and the C++ run time start themselves: the program's own pthread_create comes first in
// symbol lookup and hands each new thread to a start routine that sets one up. Without it a thread
// that overflows its stack could not run the crash handler.
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>

#include <new>

#include "crashrpt/crash_core.h"

namespace {

using RealCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

struct Start {
    void* (*routine)(void*);
    void* arg;
};

// Takes the thread's alternate stack down again when the thread ends (also by pthread_exit, which
// unwinds through this frame).
struct AltStackScope {
    AltStackScope() { crashrpt::EnsureThreadAltStack(); }
    ~AltStackScope() { crashrpt::ReleaseThreadAltStack(); }
};

void* Trampoline(void* p) {
    const Start start = *static_cast<Start*>(p);
    delete static_cast<Start*>(p);
    AltStackScope scope;
    return start.routine(start.arg);
}

RealCreate Real() {
    static const RealCreate real = reinterpret_cast<RealCreate>(dlsym(RTLD_NEXT, "pthread_create"));
    return real;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*routine)(void*), void* arg) {
    RealCreate real = Real();
    if (!real) return EAGAIN;
    auto* start = new (std::nothrow) Start{routine, arg};
    if (!start) return real(thread, attr, routine, arg);
    const int result = real(thread, attr, &Trampoline, start);
    if (result != 0) delete start;
    return result;
}
