#pragma once
// libTarnox loaded by its full path, as the user-interface library loads it, with its three ordinals.
#include <gtest/gtest.h>

#include <windows.h>

#include "IDevice.h"

namespace device_test {

class TarnoxLibrary {
public:
    using CreateFn = IDevice* (*)(HWND);
    using DestroyFn = void (*)(IDevice*);
    using FreeFn = void (*)(void*);

    TarnoxLibrary() {
        std::wstring path;
        for (const char* c = TARNOX_LIBRARY; *c; ++c) path += wchar_t(*c);
        m_module = LoadLibraryW(path.c_str());
        if (!m_module) return;
        Create = Bind<CreateFn>(1);
        Destroy = Bind<DestroyFn>(2);
        Free = Bind<FreeFn>(3);
    }
    ~TarnoxLibrary() {
        if (m_module) FreeLibrary(m_module);
    }
    TarnoxLibrary(const TarnoxLibrary&) = delete;
    TarnoxLibrary& operator=(const TarnoxLibrary&) = delete;

    bool Bound() const { return m_module && Create && Destroy && Free; }

    CreateFn Create = nullptr;
    DestroyFn Destroy = nullptr;
    FreeFn Free = nullptr;

private:
    template <typename F> F Bind(int ordinal) {
        FARPROC address = GetProcAddress(m_module, MAKEINTRESOURCEA(ordinal));
        return reinterpret_cast<F>(reinterpret_cast<void (*)()>(address));
    }

    HMODULE m_module = nullptr;
};

} // namespace device_test
