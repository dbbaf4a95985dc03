// A firmware file's download into the temporary folder, checked against the server's MD5 as it arrives.
#include <algorithm>
#include <cstdio>

#include "HttpUtil.h"
#include "Log.h"
#include "Md5.h"
#include "StaticPubFunc.h"
#include "Wevrin.h"

namespace {

// The caller's sub-folder of the temporary folder with '/' separators; false when it would leave it
// (absolute, or a ".." component).
bool SaveFolder(const std::string& strSaveDir, std::wstring& folder) {
    std::string relative = strSaveDir;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    if (!relative.empty() && relative.front() == '/') return false;
    std::vector<std::string> parts;
    CStaticPubFunc::SplitStringA(relative, parts, "/");
    for (const std::string& part : parts)
        if (part == "..") return false;
    folder = GetTempDir() + AnsiToUnicode(relative);
    return true;
}

} // namespace

bool CheckFileMD5(const std::string& strPath, const std::string& strExpected) {
    std::string digest = GetFileMD5(AnsiToUnicode(strPath));
    if (digest.empty()) return false;
    std::transform(digest.begin(), digest.end(), digest.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    return digest == strExpected;
}

bool CWevrin::HttpDownload(HWND hMsgWnd, const std::string& strUrl, const std::string& strSaveDir,
                           int nFileIndex, wchar_t* chFileName, int nBufSize) {
    CScopeLog trace("CWevrin::HttpDownload");
    LogPrintfA("hMsgWnd(0x%08X), strUrl(%s), strSaveDir(%s), nFileIndex(%d), nBufSize(%d)", hMsgWnd, strUrl,
               strSaveDir, nFileIndex, nBufSize);
    if (!chFileName || nBufSize <= 0) return false;
    wevrin::HeaderValues values;
    unsigned long long ullFileSize = 0;
    if (!CHttpUtil::GetDownloadFileInfo(strUrl, values, &ullFileSize)) {
        LogPrintfA("CHttpUtil::GetDownloadFileInfo failed");
        return false;
    }
    std::string expected;
    if (!wevrin::Md5HexFromBase64(values.md5, expected)) {
        LogPrintfA("Content-MD5 missing or malformed: (%s)", values.md5);
        return false;
    }
    std::string name = values.fileName.empty() ? wevrin::FileNameOfUrl(strUrl) : values.fileName;
    if (!wevrin::IsPlainFileName(name)) {
        LogPrintfA("not a plain file name: (%s)", name);
        return false;
    }
    std::wstring folder;
    if (!SaveFolder(strSaveDir, folder)) {
        LogPrintfA("the save folder leaves the temporary folder: (%s)", strSaveDir);
        return false;
    }
    if (!IsPathExist(folder)) CreateDirTree(folder);
    wevrin::CreateDirectories(folder.c_str());
    std::string localFolder = UnicodeToAnsi(folder);
    std::string localPath =
        localFolder.empty() || localFolder.back() == '/' ? localFolder + name : localFolder + "/" + name;
    std::wstring widePath = AnsiToUnicode(localPath);
    // nBufSize counts the terminator; a path is never longer than MAX_PATH with it.
    size_t room = std::min<size_t>(static_cast<size_t>(nBufSize), MAX_PATH);
    if (!wevrin::CopyToField(chFileName, room, widePath)) {
        LogPrintfA("the local path does not fit the caller's buffer: (%s)", localPath);
        return false;
    }
    // The digest is taken from the bytes as they were written, not by reading the file back.
    std::string digest;
    if (!CHttpUtil::HttpDownload(hMsgWnd, strUrl, localPath, ullFileSize, nFileIndex, &digest)) {
        std::remove(localPath.c_str());
        return false;
    }
    bool bMatch = digest == expected;
    LogPrintfA("HttpDownload success");
    if (!bMatch) {
        LogPrintfA("MD5 mismatch: the file is removed");
        std::remove(localPath.c_str());
    }
    return bMatch;
}
