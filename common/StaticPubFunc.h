#pragma once
// Paths, texts, code pages, whole-file reads, time and random texts, GUID and error texts, the
// user-interface language, the clipboard and the logical drives.
//
// Narrow texts are in the ANSI code page, which is UTF-8 here; wide texts are wchar_t. Paths take '/'
// and '\\' alike as separators (stored paths may hold either); paths the functions build use '/'.
#include <string>
#include <vector>

#include <windows.h>

// ---- paths
// Up to and including the last separator; empty when there is none.
std::wstring GetDirOfPath(const std::wstring& strPath);
// The file name after the last separator, without its last extension ("a.b.ufw" gives "a.b").
std::wstring GetFileTitleOfPath(const std::wstring& strPath);
// After the last "."; with bWithDot the dot is included. Empty when there is no dot, and without the
// dot also when the dot is the last character.
std::wstring GetFileExtOfPath(const std::wstring& strPath, bool bWithDot);
// True when a find of the path or pattern finds a file or folder.
bool FileIsExist(const std::wstring& strPath);
bool IsFileExistByFind(const std::wstring& strPath);
// True when the path, one trailing separator removed, exists.
bool IsPathExist(const std::wstring& strPath);
// bAdd: appends '/' unless the path ends with a separator; otherwise removes one trailing separator.
// An empty path stays empty.
std::wstring SetTrailingBackslash(const std::wstring& strPath, bool bAdd);
// The program's folder with its trailing separator.
std::wstring GetExeDir();
// The user's temporary folder with its trailing separator.
std::wstring GetTempDir();
// Low 32 bits of the file's size; 0 when it cannot be opened, also while another handle of this
// process holds it open.
DWORD GetFileSizeOfPath(const std::wstring& strPath);
// Creates every missing folder of the path (the last component counts as a folder), with default
// permissions. False only for an empty path; failures of single levels are ignored.
bool CreateDirTree(const std::wstring& strPath);
// The program's own ini file: the executable's path with its extension replaced by ".ini", or ".ini"
// appended when it has none (".../Korvane" gives ".../Korvane.ini").
std::wstring GetProgramIniPath();

// ---- code pages
std::string UnicodeToAnsi(const wchar_t* pszText);
std::string UnicodeToAnsi(const std::wstring& strText);
std::wstring AnsiToUnicode(const std::string& strText);
// `nLength` bytes of the buffer; empty for a null buffer, a length of 0 or a first byte of 0. A
// leading byte-order mark is dropped.
std::wstring AnsiBufferToUnicode(const char* pBuffer, size_t nLength);
// Invalid UTF-8 gives U+FFFD for each bad sequence.
std::wstring Utf8ToUnicode(const std::string& strText);
std::string AnsiToUtf8(const std::string& strText);
std::string Utf8ToAnsi(const std::string& strText);

// ---- clipboard
// Replaces the clipboard's contents with the text as Unicode text; false when the clipboard cannot be
// opened or the block cannot be allocated.
bool CopyTextToClipboard(const std::wstring& strText, HWND hWndOwner = nullptr);

class CStaticPubFunc {
public:
    // ---- the program's paths
    static std::wstring GetExeFullPath();
    // Up to and including the last '/' of the full path; empty when there is none.
    static std::wstring GetExeDirectory();
    // After the last '/' of the full path; the whole path when there is none.
    static std::wstring GetExeFileName();
    // Creates every folder of the file's path, left to right, with default permissions; false for an
    // empty path or one without a separator.
    static bool CreateFileDirectory(const std::wstring& strFilePath);
    static bool FileIsExist(const std::wstring& strPath) { return ::FileIsExist(strPath); }
    // The part after the last '/', or the whole text.
    static std::string GetUrlFileName(const std::string& strUrl);
    // Asks the desktop's file manager to show the item.
    static void OpenFolderAndSelect(const std::wstring& strPath);

    // ---- texts
    // After trimming the source: the text between the first start marker and the first end marker
    // behind it. A missing start marker gives an empty text, a missing end marker the rest of the
    // source; either sets the error text (when given), which success leaves alone.
    static std::string GetStringBetweenTwoStringFromString(std::string strSource, const std::string& strStart,
                                                           std::string* pstrError, const std::string& strEnd);
    static std::wstring GetStringBetweenTwoStringFromString(std::wstring strSource, const std::wstring& strStart,
                                                            std::wstring* pstrError, const std::wstring& strEnd);
    // Removes, in this order, the run of blanks at the start, at the end, the run of carriage returns at
    // the start, of line feeds at the start, of line feeds at the end and of carriage returns at the end.
    static std::string& TrimString(std::string& str);
    static std::wstring& TrimWString(std::wstring& str);
    // Replaces every occurrence, searching on behind each replacement; an empty search text changes
    // nothing.
    static std::string& ReplaceAllA(std::string& str, const std::string& strOld, const std::string& strNew);
    static std::wstring& ReplaceAllW(std::wstring& str, const std::wstring& strOld, const std::wstring& strNew);
    // The non-empty pieces between the delimiters (an empty delimiter gives the whole text). Always true.
    static bool SplitStringW(const std::wstring& strSource, std::vector<std::wstring>& vecOut,
                             const std::wstring& strDelimiter);
    static bool SplitStringA(const std::string& strSource, std::vector<std::string>& vecOut,
                             const std::string& strDelimiter);
    // The texts of a list of NUL-terminated texts ended by an empty one, each followed by the separator
    // (the last one too), reading no further than nMaxLength characters.
    static std::wstring MultiSzToString(const wchar_t* pszList, int nMaxLength, const std::wstring& strSeparator);
    // Blank, '\\', '/', ':', '*', '?', '"', '<', '>' and '|' become '_'.
    static std::wstring MakeValidFileName(std::wstring strName);
    // "<code> : <the system's text with its line end>", or "<code> : FormatMessage failed".
    static std::wstring GetErrorText(DWORD dwErrorCode);

    // ---- code pages: new arrays the caller frees with delete[]; null for a null text or a failure
    static wchar_t* pcharTopwcharEx(const char* pszText);
    static wchar_t* pcharTopwcharByCP(const char* pszText, UINT uCodePage, wchar_t wcFill = 0);
    static bool pcharTopwcharByCPEx(const char* pszText, wchar_t** ppszOut, UINT uCodePage, wchar_t wcFill = 0);
    static char* pwcharTopcharEx(const wchar_t* pszText);
    static char* pwcharTopcharByCP(const wchar_t* pszText, UINT uCodePage, char cFill = 0);

    // ---- whole files: the caller frees the array with delete[]; on failure it gets none, and the error
    // text (when given) names the failed step and the system's error code
    // The whole file and one zero byte behind it; *pdwSize is the file's size.
    static bool ReadFileToBuffer(const std::wstring& strPath, BYTE** ppBuffer, DWORD* pdwSize,
                                 std::wstring* pstrError = nullptr);
    // The file (shared for reading and writing, so a file still being written can be read) converted
    // from the ANSI code page; *pdwSize is the file's size in bytes.
    static bool ReadTextFileToWide(const std::wstring& strPath, wchar_t** ppszText, DWORD* pdwSize,
                                   std::wstring* pstrError = nullptr);

    // ---- time, random texts, identities
    // Format 2: "YYYY-MM-DD HH:MM:SS:mmm" of the local time. Other formats give an empty text (87).
    static std::string GetLocalTimeStringA(int nFormat);
    static std::wstring GetLocalTimeStringW(int nFormat);
    // nMin to nMax characters from cLow to cHigh, from the C library's generator and the tick count
    // (not for secrets or names others must not guess). Empty for invalid bounds.
    static std::string GetRandomStringA(int nMin, int nMax, int cLow, int cHigh);
    static std::wstring GetRandomStringW(int nMin, int nMax, int cLow, int cHigh);
    // "{XXXXXXXX-XXXX-xxxx-XXXX-XXXXXXXXXXXX}" (third group in lower case); empty on failure.
    static std::string CreateGuidString();
    // True for a native x64 or Itanium system.
    static bool IsOS64Bit();
    // The codes of the user's interface language; "US", "en", "en_US" and false when the language is
    // not one of the table's.
    static bool GetUILanguage(std::string& strCountry, std::string& strLanguage, std::string& strLocale);

    // ---- drives
    // The drive roots ("C:\\", "D:\\", ...) in the system's order; false when they cannot be listed.
    static bool GetLogicalDriveList(std::vector<std::string>& vecDrives);
};
