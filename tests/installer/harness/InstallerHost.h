#pragma once
// The installer's side of a plug-in call: a stack in the installer's form, a plug-in library loaded by
// full path and an export called by name with the plug-in calling form.
#include <optional>
#include <string>
#include <vector>

#include "nsis/pluginapi.h"
#include <windows.h>

namespace installer_harness {

// The installer's usual string size.
constexpr int kDefaultStringSize = 1024;

// Owns its nodes; whatever the plug-in leaves on it is freed with the stack.
class InstallerStack {
public:
    explicit InstallerStack(int stringSize = kDefaultStringSize) : m_stringSize(stringSize) {}
    ~InstallerStack();
    InstallerStack(const InstallerStack&) = delete;
    InstallerStack& operator=(const InstallerStack&) = delete;

    // False for a text that does not fit the string size (string size - 1 bytes and the terminator).
    bool Push(const std::string& text);
    std::optional<std::string> Pop();
    // The texts from the top down, left on the stack.
    std::vector<std::string> Texts() const;

    int StringSize() const { return m_stringSize; }
    nsis::stack_t** Top() { return &m_top; }

private:
    int m_stringSize;
    nsis::stack_t* m_top = nullptr;
};

using PluginExport = void (*)(HWND hwndParent, int string_size, char* variables, nsis::stack_t** stacktop,
                              nsis::extra_parameters* extra);

class PluginLibrary {
public:
    // Loaded by full path (relative paths are made absolute first).
    explicit PluginLibrary(const std::string& path);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool Loaded() const { return m_module != nullptr; }
    // The last error of the failed load.
    DWORD LoadError() const { return m_loadError; }
    HMODULE Module() const { return m_module; }

    // Calls the export with the stack and a zeroed variables block; false (with the last error) when
    // the library has no such export.
    bool Call(const char* exportName, InstallerStack& stack);

private:
    HMODULE m_module = nullptr;
    DWORD m_loadError = 0;
};

// The installer's variable count ($0-$9, $R0-$R9 and the installer's own).
constexpr int kVariableCount = 25;

} // namespace installer_harness
