#include "file_digests.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace webservice {

namespace {

int64_t Nanoseconds(const timespec& time) {
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

std::string Md5OfFile(int fd, const std::string& path) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) throw std::runtime_error("MD5 failed");
    std::vector<char> buffer(1 << 20);
    for (off_t offset = 0;;) {
        ssize_t got = pread(fd, buffer.data(), buffer.size(), offset);
        if (got < 0) throw std::runtime_error("cannot read " + path);
        if (got == 0) break;
        if (EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<size_t>(got)) != 1)
            throw std::runtime_error("MD5 failed");
        offset += got;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1) throw std::runtime_error("MD5 failed");
    return std::string(reinterpret_cast<const char*>(digest), size);
}

bool Same(const auto& a, const auto& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modified_ns == b.modified_ns &&
           a.changed_ns == b.changed_ns;
}

} // namespace

FileDigests::Entry FileDigests::Describe(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size, Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim), {}};
}

std::string FileDigests::Of(const std::string& path, int fd, const struct stat& info) {
    Entry now = Describe(info);
    {
        std::lock_guard lock(m_mutex);
        auto it = m_entries.find(path);
        if (it != m_entries.end() && Same(it->second, now)) return it->second.md5;
    }
    now.md5 = Md5OfFile(fd, path);
    // A file that changed while it was hashed is not kept: the digest may match neither version.
    struct stat after {};
    if (fstat(fd, &after) == 0 && Same(Describe(after), now)) {
        std::lock_guard lock(m_mutex);
        m_entries[path] = now;
    }
    return now.md5;
}

} // namespace webservice
