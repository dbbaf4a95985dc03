#pragma once
// The name and the datagram of a published message-only window.
#include <string>
#include <sys/types.h>
#include <vector>

#include "win32/types.h"

namespace platform::win32::detail {

constexpr size_t kMaxRemoteDatagram = 4096;

struct RemotePost {
    std::wstring cls;
    std::wstring title;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// R/win32-msgwnd/<64-bit hash of class and title>; empty without a private runtime folder or when the
// name would not fit a socket address.
std::string RemoteSocketPath(const std::wstring& cls, const std::wstring& title);
std::vector<unsigned char> BuildRemoteDatagram(const std::wstring& cls, const std::wstring& title, UINT msg,
                                               WPARAM wParam, LPARAM lParam);
// The receiver's whole decision for one datagram arriving at `hwnd`'s name: the sender is this user,
// the class and title are the window's, and the window allowed the message.
bool AcceptRemotePost(HWND hwnd, const void* data, size_t size, const uid_t* senderUid, RemotePost* post);

} // namespace platform::win32::detail
