#include "pages/FirmwareText.h"

#include <cwctype>

#include "DeviceTypes.h"
#include "controls/AutoSizeUI.h"
#include "korvane_hosts.h"

namespace firmware_text {
namespace {

const std::wstring kWrittenBreak = L"\\r\\n";

bool IsUpgradeOnlyType(int type) {
    return (type >= 11 && type <= 16) || (type >= 18 && type <= 21) || (type >= 23 && type <= 25);
}

// One device's tutorial: the page on the international site, and the regional pages that replace it
// for some languages (an empty path: that language keeps the default).
struct stTutorialRow {
    int deviceType;
    int model; // for the series in normal mode; 0 otherwise
    const char* defaultPath;
    const char* chsPath; // on the mainland site
    const char* chtPath;
    const char* jpPath;
    const char* krPath;
};

const stTutorialRow kTutorials[] = {
    {DT_FENK_UDISK, 0, "/en/support/tutorial/fenk/firmware-upgrade", "/support/tutorial/fenk/firmware-upgrade",
     "/tw/support/tutorial/fenk/firmware-upgrade", "/jp/support/tutorial/fenk/firmware-upgrade", ""},
    {DT_FENK_DONGLE, 0, "/en/support/tutorial/fenk-receiver/firmware-upgrade",
     "/support/tutorial/fenk-receiver/firmware-upgrade", "", "/jp/support/tutorial/fenk-receiver/firmware-upgrade",
     ""},
    {DT_VORBO_SERIES, VEXO_AMBRIEL2_PRO, "/en/support/tutorial/ambriel2-pro/firmware-upgrade",
     "/support/tutorial/ambriel2-pro/firmware-upgrade", "/tw/support/tutorial/ambriel2-pro/firmware-upgrade",
     "/jp/support/tutorial/ambriel2-pro/firmware-upgrade", "/kr/support/tutorial/ambriel2-pro/firmware-upgrade"},
    {DT_VORBO_SERIES, VEXO_FENK, "/en/support/tutorial/fenk/firmware-upgrade", "/support/tutorial/fenk/firmware-upgrade",
     "/tw/support/tutorial/fenk/firmware-upgrade", "/jp/support/tutorial/fenk/firmware-upgrade", ""},
    {DT_VORBO_SERIES, VEXO_FENK_HALL, "/en/support/tutorial/fenk-hall/firmware-upgrade",
     "/support/tutorial/fenk-hall/firmware-upgrade", "", "/jp/support/tutorial/fenk-hall/firmware-upgrade",
     "/kr/support/tutorial/fenk-hall/firmware-upgrade"},
    {DT_VORBO_SERIES, VEXO_TORVY2, "/en/support/tutorial/torvy2/firmware-upgrade",
     "/support/tutorial/torvy2/firmware-upgrade", "/tw/support/tutorial/torvy2/firmware-upgrade",
     "/jp/support/tutorial/torvy2/firmware-upgrade", "/kr/support/tutorial/torvy2/firmware-upgrade"},
};

} // namespace

std::string BuiltInTutorialAddress(int deviceType, int model, const std::wstring& language) {
    for (const stTutorialRow& row : kTutorials) {
        if (row.deviceType != deviceType || (deviceType == DT_VORBO_SERIES && row.model != model)) continue;
        const char* regional = language == L"chs"   ? row.chsPath
                               : language == L"cht" ? row.chtPath
                               : language == L"jp"  ? row.jpPath
                               : language == L"kr"  ? row.krPath
                                                    : "";
        if (language == L"chs" && regional[0]) return std::string(KORVANE_SUPPORT_HOST_MAINLAND) + regional;
        return std::string(KORVANE_SUPPORT_HOST_INTERNATIONAL) + (regional[0] ? regional : row.defaultPath);
    }
    return {};
}

std::vector<std::wstring> NoteLines(const stFirmwareInfo& entry, const std::wstring& language) {
    const std::wstring* notes = nullptr;
    if (language == L"chs")
        notes = &entry.wstring_contentCn;
    else if (language == L"cht" || language == L"en")
        notes = &entry.wstring_contentEn;
    else if (language == L"jp")
        notes = &entry.wstring_contentJp;
    else if (language == L"kr")
        notes = &entry.wstring_contentKr;
    std::vector<std::wstring> lines;
    if (!notes) return lines;
    size_t start = 0;
    while (start < notes->size()) {
        const size_t end = notes->find(L'\n', start);
        if (end == std::wstring::npos) {
            lines.push_back(notes->substr(start));
            break;
        }
        lines.push_back(notes->substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

DuiLib::CControlUI* MakeNoteLine(const std::wstring& line) {
    DuiLib::CControlUI* text = CAutoSizeTextUI::CreateControl();
    text->SetAttribute(L"align", L"left");
    text->SetAttribute(L"font", L"1012");
    text->SetAttribute(L"text", line.c_str());
    // An empty line keeps the height of a line of text.
    text->SetMinHeight(20);
    return text;
}

DWORD ParseColour(const wchar_t* text, DWORD fallback) {
    if (!text) return fallback;
    if (*text == L'#') ++text;
    if (!*text) return fallback;
    DWORD value = 0;
    for (; *text; ++text) {
        if (!std::iswxdigit(*text)) return fallback;
        const wchar_t c = wchar_t(std::towlower(*text));
        value = value * 16 + DWORD(c <= L'9' ? c - L'0' : c - L'a' + 10);
    }
    return value;
}

std::wstring Trim(const std::wstring& text) {
    size_t first = 0, last = text.size();
    while (first < last && std::iswspace(text[first])) ++first;
    while (last > first && std::iswspace(text[last - 1])) --last;
    return text.substr(first, last - first);
}

stItemButtons ItemButtons(int deviceType, int model, int profileSize, int protocolCode, bool classic) {
    stItemButtons buttons;
    const wchar_t* shownKey = classic ? L"upgrade_with_number_text" : L"upgrade_text";
    if (deviceType == DT_VORBO_SERIES) {
        buttons.latestKey = L"latest_with_calibration_tip_text";
        switch (model) {
        case VEXO_FENK:
        case VEXO_PRILL:
        case VEXO_TOLK:
        case VEXO_TORVY2:
        case VEXO_TORVY2_DONGLE:
        case VEXO_VANDREL:
            buttons.calibration = Hide;
            buttons.upgradeKey = L"upgrade_text";
            break;
        case VEXO_AMBRIEL2_PRO:
        case VEXO_FENK_HALL:
            // Calibration needs the larger profile of the newer protocols.
            if (profileSize < 280 || protocolCode < 0x36) {
                buttons.calibration = Hide;
                buttons.upgradeKey = L"upgrade_text";
            } else {
                buttons.calibration = Show;
                buttons.upgradeKey = shownKey;
            }
            break;
        case VEXO_AMBRIEL2_SE:
            buttons.calibration = Show;
            buttons.upgradeKey = shownKey;
            break;
        default:
            break;
        }
    } else if (IsUpgradeOnlyType(deviceType)) {
        buttons.calibration = Hide;
        buttons.upgradeKey = L"upgrade_text";
        buttons.latestKey = L"latest_text";
    }
    return buttons;
}

bool ResultInMessageBox(int deviceType) {
    switch (deviceType) {
    case 0:
    case 11:
    case 13:
    case 15:
    case 19:
    case 21:
    case 23:
    case 24:
        return true;
    default:
        return false;
    }
}

std::wstring FirstLine(const std::wstring& text) {
    const size_t at = text.find(kWrittenBreak);
    return at == std::wstring::npos ? text : text.substr(0, at);
}

std::wstring WithLineBreaks(const std::wstring& text) {
    std::wstring out;
    size_t start = 0;
    for (size_t at; (at = text.find(kWrittenBreak, start)) != std::wstring::npos; start = at + kWrittenBreak.size())
        out += text.substr(start, at - start) + L"\r\n";
    return out + text.substr(start);
}

} // namespace firmware_text
