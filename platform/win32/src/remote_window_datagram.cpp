// The datagram of a post to another process's message-only window, and the receiver's checks.
#include <cstdio>
#include <cstring>
#include <sys/un.h>
#include <unistd.h>

#include "private_folder.h"
#include "remote_window.h"
#include "text_utf8.h"
#include "window_internal.h"

namespace platform::win32::detail {
namespace {

constexpr uint32_t kMagic = 0x4B574D31;

struct Header {
    uint32_t magic;
    uint32_t message;
    uint64_t wParam;
    int64_t lParam;
    uint32_t classBytes;
    uint32_t titleBytes;
};
static_assert(sizeof(Header) == 32);

std::string ToUtf8(const std::wstring& text) {
    std::string out;
    char buf[4];
    for (wchar_t c : text)
        out.append(buf, utf8::Encode(static_cast<uint32_t>(c), buf));
    return out;
}

bool FromUtf8(const unsigned char* s, size_t n, std::wstring& out) {
    out.clear();
    while (n) {
        char32_t cp;
        bool ok;
        size_t used = utf8::Decode(s, n, cp, ok);
        if (!ok) return false;
        out.push_back(static_cast<wchar_t>(cp));
        s += used;
        n -= used;
    }
    return true;
}

// Class names compare without ASCII case, so the name hashes the folded class.
std::string NameKey(const std::wstring& cls, const std::wstring& title) {
    std::wstring folded = cls;
    for (auto& c : folded)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return ToUtf8(folded) + std::string(1, '\0') + ToUtf8(title);
}

uint64_t Fnv1a(const std::string& bytes) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

bool ParseDatagram(const void* data, size_t size, RemotePost* post) {
    Header h;
    if (!data || size < sizeof h || size > kMaxRemoteDatagram) return false;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != kMagic || static_cast<uint64_t>(h.classBytes) + h.titleBytes != size - sizeof h)
        return false;
    auto bytes = static_cast<const unsigned char*>(data) + sizeof h;
    if (!FromUtf8(bytes, h.classBytes, post->cls) ||
        !FromUtf8(bytes + h.classBytes, h.titleBytes, post->title))
        return false;
    post->message = h.message;
    post->wParam = static_cast<WPARAM>(h.wParam);
    post->lParam = static_cast<LPARAM>(h.lParam);
    return true;
}

} // namespace

std::string RemoteSocketPath(const std::wstring& cls, const std::wstring& title) {
    std::string runtime = RuntimeFolder();
    if (runtime.empty()) return {};
    std::string folder = runtime + "/win32-msgwnd";
    if (!EnsurePrivateFolder(folder)) return {};
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a(NameKey(cls, title))));
    std::string path = folder + "/" + hex;
    if (path.size() >= sizeof(sockaddr_un{}.sun_path)) return {}; // socket names are limited to 108 bytes
    return path;
}

std::vector<unsigned char> BuildRemoteDatagram(const std::wstring& cls, const std::wstring& title, UINT msg,
                                               WPARAM wParam, LPARAM lParam) {
    std::string c = ToUtf8(cls), t = ToUtf8(title);
    Header h{kMagic,
             msg,
             static_cast<uint64_t>(wParam),
             static_cast<int64_t>(lParam),
             static_cast<uint32_t>(c.size()),
             static_cast<uint32_t>(t.size())};
    std::vector<unsigned char> out(sizeof h + c.size() + t.size());
    std::memcpy(out.data(), &h, sizeof h);
    std::memcpy(out.data() + sizeof h, c.data(), c.size());
    std::memcpy(out.data() + sizeof h + c.size(), t.data(), t.size());
    return out;
}

bool AcceptRemotePost(HWND hwnd, const void* data, size_t size, const uid_t* senderUid, RemotePost* post) {
    if (!senderUid || *senderUid != getuid()) return false;
    if (!ParseDatagram(data, size, post)) return false;
    std::lock_guard g(WaitMutex());
    auto w = WindowLocked(hwnd);
    if (!w || !w->messageOnly || w->state != Window::State::Alive) return false;
    if (!SameClassName(w->cls->name, post->cls.c_str()) || w->title != post->title) return false;
    return w->remoteAllowed.count(post->message) != 0;
}

} // namespace platform::win32::detail

using namespace platform::win32::detail;

std::vector<unsigned char> platform::test::RemotePostDatagram(LPCWSTR className, LPCWSTR title, UINT msg,
                                                              WPARAM wParam, LPARAM lParam) {
    return BuildRemoteDatagram(className ? className : L"", title ? title : L"", msg, wParam, lParam);
}

bool platform::test::RemotePostAccepted(HWND hwnd, const void* datagram, size_t size,
                                        const uid_t* senderUid) {
    RemotePost post;
    return AcceptRemotePost(hwnd, datagram, size, senderUid, &post);
}
