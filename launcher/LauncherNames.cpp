#include "LauncherNames.h"

#include "Ini.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "korvane_hosts.h"

namespace launcher {

int ReadEditionIndex() {
    const std::wstring path = CStaticPubFunc::GetExeDirectory() + L"Skin.ini";
    LogPrintfW(L"ini file: %s", path.c_str());
    CIni ini(path.c_str());
    return ini.GetInt(L"General", L"Skin", 0, 10);
}

std::wstring EditionName(const wchar_t* prefix, int editionIndex) {
    std::wstring name;
    platform::win32::AppendFormat(name, L"%s_Skin%d", prefix, editionIndex);
    if (name.size() > MAX_PATH - 1) name.resize(MAX_PATH - 1);
    return name;
}

std::wstring MutexName(int editionIndex) {
    return EditionName(L"_Veltrano_Wnd_", editionIndex);
}
std::wstring WindowClassName(int editionIndex) {
    return EditionName(L"_Veltrano_Class_", editionIndex);
}
std::wstring WindowTitle(int editionIndex) {
    return EditionName(L"Veltrano", editionIndex);
}

std::wstring CrashReportEndpoint(int editionIndex) {
    const std::wstring builtIn = AnsiToUnicode(KORVANE_CRASH_REPORT_URL);
    const std::wstring path = CStaticPubFunc::GetExeDirectory() + L"Informaiton_Client_Required/URLs.ini";
    LogPrintfW(L"ini file: %s", path.c_str());
    CIni ini(path.c_str());
    LPWSTR value = ini.ReadStringAlloc(editionIndex == 1 ? L"Morvessa_URLs" : L"Quelvar_URLs", L"CrashRpt",
                                       builtIn.c_str());
    if (value && builtIn != value) LogPrintfW(L"CrashRpt of URLs.ini not used: %s", value);
    delete[] value;
    std::wstring endpoint = builtIn;
    if (endpoint.size() > MAX_PATH - 1) endpoint.resize(MAX_PATH - 1);
    return endpoint;
}

} // namespace launcher
