#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace webservice {

// The MD5 of each served file, kept until the file changes (its inode, size, modification or change
// time), so a large file is hashed once rather than on every request.
class FileDigests {
public:
    // The 16-byte digest of the open file `fd` at `path`, whose fstat is `info`. Throws
    // std::runtime_error when the file cannot be read.
    std::string Of(const std::string& path, int fd, const struct stat& info);

private:
    struct Entry {
        dev_t device;
        ino_t inode;
        off_t size;
        int64_t modified_ns;
        int64_t changed_ns;
        std::string md5;
    };
    static Entry Describe(const struct stat& info);

    std::mutex m_mutex;
    std::map<std::string, Entry> m_entries;
};

} // namespace webservice
