// Windows command lines: splitting into arguments and joining this process's arguments back.
#include <cstring>
#include <fstream>
#include <iterator>

#include "process_internal.h"
#include "win32/errors.h"
#include "win32/heap.h"
#include "win32/module.h"
#include "win32/process.h"
#include "win32/text.h"

namespace platform::win32::detail {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Argument 0 has no escapes: it can only be quoted whole.
std::wstring QuoteProgram(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t") == std::wstring::npos) return arg;
    if (arg.find(L'"') != std::wstring::npos) return arg;
    return L"\"" + arg + L"\"";
}

std::wstring BuildOwnCommandLine() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::wstring line;
    size_t start = 0;
    bool first = true;
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos) end = raw.size();
        std::wstring arg = Utf8ToWide(std::string_view(raw).substr(start, end - start));
        if (!first) line += L' ';
        line += first ? QuoteProgram(arg) : QuoteCommandLineArgument(arg);
        first = false;
        start = end + 1;
    }
    return line;
}

} // namespace

std::vector<std::wstring> SplitCommandLine(std::wstring_view line, bool firstIsProgram) {
    std::vector<std::wstring> args;
    const size_t n = line.size();
    size_t i = 0;
    if (firstIsProgram) {
        std::wstring program;
        if (i < n && line[i] == L'"') {
            ++i;
            while (i < n && line[i] != L'"') program += line[i++];
            if (i < n) ++i; // the closing quote ends argument 0
        } else {
            while (i < n && !IsBlank(line[i])) program += line[i++];
        }
        args.push_back(std::move(program));
    }
    for (;;) {
        while (i < n && IsBlank(line[i])) ++i;
        if (i >= n) break;
        std::wstring arg;
        bool quoted = false;
        while (i < n && (quoted || !IsBlank(line[i]))) {
            wchar_t c = line[i];
            if (c == L'\\') {
                size_t end = i;
                while (end < n && line[end] == L'\\') ++end;
                size_t count = end - i;
                if (end < n && line[end] == L'"') {
                    arg.append(count / 2, L'\\');
                    if (count % 2) {
                        arg += L'"';
                        ++end;
                    }
                } else {
                    arg.append(count, L'\\');
                }
                i = end;
            } else if (c == L'"') {
                quoted = !quoted;
                ++i;
            } else {
                arg += c;
                ++i;
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

} // namespace platform::win32::detail

using namespace platform::win32;

LPWSTR* CommandLineToArgvW(LPCWSTR cmdLine, int* numArgs) {
    if (!numArgs) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<std::wstring> args;
    if (!cmdLine || !*cmdLine) {
        wchar_t path[4096];
        DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
        args.emplace_back(path, length);
    } else {
        args = detail::SplitCommandLine(cmdLine, true);
    }
    size_t bytes = (args.size() + 1) * sizeof(LPWSTR);
    for (const auto& a : args) bytes += (a.size() + 1) * sizeof(wchar_t);
    auto* block = static_cast<LPWSTR*>(LocalAlloc(LMEM_FIXED, bytes));
    if (!block) return nullptr;
    auto* text = reinterpret_cast<wchar_t*>(block + args.size() + 1);
    for (size_t i = 0; i < args.size(); ++i) {
        block[i] = text;
        std::memcpy(text, args[i].c_str(), (args[i].size() + 1) * sizeof(wchar_t));
        text += args[i].size() + 1;
    }
    block[args.size()] = nullptr;
    *numArgs = static_cast<int>(args.size());
    return block;
}

LPWSTR GetCommandLineW() {
    static std::wstring line = detail::BuildOwnCommandLine();
    return line.data();
}

namespace platform::win32 {

std::wstring QuoteCommandLineArgument(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are doubled only where a quote follows them.
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, L'\\');
    out += L'"';
    return out;
}

} // namespace platform::win32
