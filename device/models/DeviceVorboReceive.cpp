// The receive callbacks: controller reports become window messages. Input reports, profile reports
// and replies are posted with a block the window frees through the library's free export; key-down and
// screen-record reports go to the delegate worker, which sends their messages, so that the receive
// thread never waits for the window.
#include "models/DeviceVorbo.h"

#include <string>
#include <vector>

#include "Log.h"
#include "models/DeviceVorboTasks.h"
#include "models/ReportMessages.h"
#include "protocol/ShortParsers.h"
#include "protocol/Utils.h"

namespace {

constexpr uint8_t kShortMark = 0xA5, kLongMark = 0xA4;
constexpr uint8_t kInputCommand = 0x02, kScreenRecordCommand = 0xFC, kMacroFrameCommand = 0xFD;
constexpr uint8_t kProfileCommand = 0xD6, kKvzrCommand = 0x0B;

int32_t BigEndian32(const uint8_t* at) { return int32_t(uint32_t(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3]); }
int16_t BigEndian16(const uint8_t* at) { return int16_t(uint16_t(at[0] << 8 | at[1])); }

// One line to the debugger output, formatted with the Windows meaning of %s.
template <typename... A> void DebugLine(const wchar_t* format, const A&... args) {
    std::wstring line;
    if (!platform::win32::AppendFormat(line, format, args...)) return;
    line += L"\r\n";
    OutputDebugStringW(line.c_str());
}

// Finds the parser's report in the bytes and decodes it; false when it is missing, cut short or its
// sum is wrong.
template <typename Parser> bool FindReport(Parser& parser, const uint8_t* data, int32_t size, size_t reportSize) {
    const std::vector<uint8_t> copy(data, data + size);
    int32_t keyCount = 0;
    const uint8_t* key = parser.GetCmdRespKeyBytes(keyCount);
    const uint8_t* found = Utils::sunday_find_byte(copy.data(), copy.size(), key, size_t(keyCount));
    if (!found || size_t(copy.data() + copy.size() - found) < reportSize) return false;
    return parser.Decode(std::vector<uint8_t>(found, found + reportSize));
}

} // namespace

bool CDeviceVorbo::OnGamepadKey(const uint8_t* data, int32_t size) {
    static const wchar_t kTrace[] = L"CDeviceVorbo::OnGamepadKey";
    CScopeLog trace("CDeviceVorbo::OnGamepadKey");
    if (!data || size < 3 || data[0] != kShortMark || data[2] != kInputCommand) {
        LogPrintfA("return false");
        return false;
    }
    if (data[1] != 0x20) {
        LogPrintfA("return true");
        return true;
    }
    if (size >= 32) {
        const int32_t keys = BigEndian32(data + 3);
        DebugLine(L"%s %d pstructGamepadKeyReport->nKeys(%d, 0x%02X)", kTrace, 1543, keys, unsigned(keys));
        DebugLine(L"%s %d pstructGamepadKeyReport->nLx(%d) pstructGamepadKeyReport->nLy(%d)", kTrace, 1547,
                  int(BigEndian16(data + 7)), int(BigEndian16(data + 9)));
        report_messages::PostInputReport(m_hWnd, data, size_t(size));
    }
    LogPrintfA("return false");
    return false;
}

bool CDeviceVorbo::OnKeydownReport(const uint8_t* data, int32_t size) {
    CScopeLog trace("CDeviceVorbo::OnKeydownReport");
    if (!data || size < 3 || data[0] != kShortMark || data[2] != kInputCommand) {
        LogPrintfA("return false");
        return false;
    }
    if (data[1] != 0x0C) {
        LogPrintfA("return true");
        return true;
    }
    auto parser = std::make_shared<CParserKeydownReport>();
    if (!FindReport(*parser, data, size, CParserKeydownReport::kReplySize)) {
        LogPrintfA("return false");
        return false;
    }
    LogPrintfA("call m_cmdDelegate ThreadDelegate.commit(func 2...");
    m_cmdDelegate.commit(vorbo_tasks::SendKeyDown, parser, m_hWnd);
    LogPrintfA("return true");
    return true;
}

bool CDeviceVorbo::OnStartScreenRecord(const uint8_t* data, int32_t size) {
    CScopeLog trace("CDeviceVorbo::OnStartScreenRecord");
    if (!data || size < 3 || data[0] != kShortMark || data[2] != kScreenRecordCommand) {
        LogPrintfA("return false");
        return false;
    }
    auto parser = std::make_shared<CParserStartScreenRecord>();
    if (!FindReport(*parser, data, size, CParserStartScreenRecord::kReplySize)) {
        LogPrintfA("return false");
        return false;
    }
    LogPrintfA("call m_cmdDelegate ThreadDelegate.commit(func 3...");
    m_cmdDelegate.commit(vorbo_tasks::SendStartScreenRecord, parser, m_hWnd);
    LogPrintfA("return true");
    return true;
}

bool CDeviceVorbo::OnReceiveDataFromDevice(const uint8_t* data, int32_t size) {
    CScopeLog trace("CDeviceVorbo::OnReceiveDataFromDevice");
    if (!data || size < 3) return true;
    if (data[0] == kShortMark) {
        // The protocol code answered to the queued question counts as the synchronous one's does: the
        // window asks it this way so that its thread never waits for the controller.
        if (data[2] == kKvzrCommand) {
            CParserGetKvzrVer kvzr;
            if (FindReport(kvzr, data, size, CParserGetKvzrVer::kReplySize)) m_nKvzrVersion = kvzr.GetVersion();
        }
        if (report_messages::PostReply(m_hWnd, data, size_t(size)) && data[2] == kMacroFrameCommand) {
            DebugLine(L"%s%d - %d", L"CDeviceVorbo::OnReceiveDataFromDevice", 2055, 253);
        }
    } else if (data[0] == kLongMark && data[1] == kProfileCommand) {
        // Nothing while the protocol code is unknown: the block size depends on it.
        report_messages::PostProfileReport(m_hWnd, m_nKvzrVersion, data, size_t(size));
    }
    return true;
}
