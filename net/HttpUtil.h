#pragma once
// The network library's HTTP layer: a JSON post, a header-only request for a file's name, MD5 and
// size, a download into a file with progress messages, and a multipart form post. Every transfer
// verifies https peers with the common library's trust, prints nothing and logs with its secrets
// masked. None looks at the HTTP status: the callers judge what arrived.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "NetText.h"

class CHttpUtil {
public:
    // Appends the reply to `response`. True when the transfer completed with a reply of at most
    // nReplyLimit bytes.
    static bool HttpPost(const std::string& strUrl, std::string& response, const std::string& body,
                         size_t nReplyLimit);
    // A header-only GET: the file name and MD5 text as the headers give them (both empty when their
    // header did not come) and the size when the server names one (otherwise *ullFileSize is kept).
    static bool GetDownloadFileInfo(const std::string& strUrl, wevrin::HeaderValues& values,
                                    unsigned long long* ullFileSize);
    // Streams the file into szFileName (created or emptied), sending WM_UPGRADE_PROGRESS (percentage,
    // file index) to hMsgWnd after each chunk that changes the percentage. True when the transfer
    // completed with exactly ullFileSize bytes; md5Upper (when given) then holds the upper-case MD5 of
    // the bytes written. Ends early when the window answers kNetDownloadAbort or is destroyed, when
    // the disk refuses bytes, or when the transfer stalls (the common download low-speed limit).
    static bool HttpDownload(HWND hMsgWnd, const std::string& strUrl, const std::string& szFileName,
                             unsigned long long ullFileSize, int nFileIndex, std::string* md5Upper = nullptr);
    // A multipart form of the (name, contents) pairs in order; appends the reply to `response`, as
    // HttpPost does.
    static bool HttpFormPost(const std::string& strUrl,
                             const std::vector<std::pair<std::string, std::string>>& vFormDatas,
                             std::string& response, size_t nReplyLimit);
};

namespace wevrin {

// Creates every folder of the path (the last component too); false when the path is empty after
// trimming blanks and line ends. Folders that exist already do no harm.
bool CreateDirectories(const wchar_t* pszPath);

} // namespace wevrin
