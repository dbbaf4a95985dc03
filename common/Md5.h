#pragma once
// MD5 (RFC 1321) of memory and of files, for the download checks against the digests the server
// announces.
#include <cstddef>
#include <cstdint>
#include <string>

#include <windows.h>

class CMD5 {
public:
    CMD5() { Reset(); }

    // Starts a new message.
    void Reset();
    // Feeds more of the message.
    void Update(const void* pData, uint32_t nLength);
    // The digest of everything fed since Reset. The running context is kept, so more data may follow
    // and a later Digest covers it too; between two Updates the digest is computed once.
    const BYTE* Digest();
    // 32 hexadecimal digits of the digest, lower and upper case.
    std::string ToString();
    std::string ToUpperString();
    // Two upper-case hexadecimal digits per byte, high half first.
    static std::string BytesToHexString(const BYTE* pBytes, size_t nCount);

private:
    void Transform(const BYTE block[64]);
    void Finalize();

    uint32_t m_state[4];
    uint32_t m_count[2]; // bits fed, low word first
    BYTE m_buffer[64];   // input not yet transformed
    BYTE m_digest[16];
    bool m_bFinalized;
};

// The file's MD5 in lower-case hexadecimal; empty when the file cannot be opened. A read error ends
// the digest early (it covers what was read).
std::string GetFileMD5(const std::wstring& strPath);
