#include "PathSep.h"
#include "StaticPubFunc.h"

std::wstring GetFileTitleOfPath(const std::wstring& strPath) {
    size_t at = common_path::LastSeparator(strPath);
    std::wstring name = at == std::wstring::npos ? strPath : strPath.substr(at + 1);
    size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}
