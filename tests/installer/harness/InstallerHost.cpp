#include "InstallerHost.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace installer_harness {

InstallerStack::~InstallerStack() {
    while (m_top) {
        nsis::stack_t* next = m_top->next;
        std::free(m_top);
        m_top = next;
    }
}

bool InstallerStack::Push(const std::string& text) {
    if (m_stringSize < 1 || text.size() > static_cast<size_t>(m_stringSize) - 1) return false;
    auto* node = static_cast<nsis::stack_t*>(std::malloc(sizeof(nsis::stack_t) + static_cast<size_t>(m_stringSize)));
    if (!node) return false;
    std::memcpy(node->text, text.c_str(), text.size() + 1);
    node->next = m_top;
    m_top = node;
    return true;
}

std::optional<std::string> InstallerStack::Pop() {
    if (!m_top) return std::nullopt;
    nsis::stack_t* node = m_top;
    m_top = node->next;
    std::string text(node->text, strnlen(node->text, static_cast<size_t>(m_stringSize)));
    std::free(node);
    return text;
}

std::vector<std::string> InstallerStack::Texts() const {
    std::vector<std::string> texts;
    for (const nsis::stack_t* node = m_top; node; node = node->next)
        texts.emplace_back(node->text, strnlen(node->text, static_cast<size_t>(m_stringSize)));
    return texts;
}

PluginLibrary::PluginLibrary(const std::string& path) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    m_module = LoadLibraryW(platform::win32::Utf8ToWide(ec ? path : full.string()).c_str());
    if (!m_module) m_loadError = GetLastError();
}

PluginLibrary::~PluginLibrary() {
    if (m_module) FreeLibrary(m_module);
}

bool PluginLibrary::Call(const char* exportName, InstallerStack& stack) {
    if (!m_module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    auto entry = reinterpret_cast<PluginExport>(GetProcAddress(m_module, exportName));
    if (!entry) return false;
    std::vector<char> variables(static_cast<size_t>(kVariableCount) * static_cast<size_t>(stack.StringSize()), 0);
    entry(nullptr, stack.StringSize(), variables.data(), stack.Top(), nullptr);
    return true;
}

} // namespace installer_harness
