#include "keymap/MacroRecorder.h"

#include <algorithm>
#include <cstring>

#include "MacroFrame.h"
#include "profile/ProfileAdaptor.h"

namespace {

// Bits of the controller's trigger-mode byte for each mode of the editor's list.
constexpr uint8_t kModeBits[] = {kMacroModeTap, 0, kMacroModeTap | kMacroModeLoop, kMacroModeLoop};

constexpr size_t kIndexAt = 3, kKeysAt = 5, kTimeAt = 15;
constexpr int kTimeUnitMs = 8;

int Word(const uint8_t* at) {
    return int(at[0]) | int(at[1]) << 8;
}

} // namespace

stMacroRecordParam MacroRecordParam(int triggerKey, int triggerMode, int repeatTimeMs) {
    stMacroRecordParam param{};
    param.trigger[0] = 0;
    param.trigger[1] = uint8_t(triggerKey);
    param.trigger[2] = uint8_t(
        CProfileAdaptor::GetHWkeyShiftBit(CProfileAdaptor::Transform2HWkey_triggerKey(triggerKey)));
    param.trigger[3] = triggerMode >= 0 && triggerMode < int(std::size(kModeBits)) ? kModeBits[triggerMode] : 0;
    param.repeat = MacroRepeatCycle(repeatTimeMs);
    return param;
}

std::optional<stMacroRecordFrame> ReadMacroRecordFrame(const uint8_t* block) {
    if (!block) return std::nullopt;
    stMacroRecordFrame frame;
    frame.number = Word(block + kIndexAt) + 1;
    // The key state has the layout of a definition frame.
    gamepad_def_frame_v35_t keys{};
    static_assert(kTimeAt - kKeysAt == sizeof keys);
    std::memcpy(&keys, block + kKeysAt, sizeof keys);
    CProfileAdaptor::HWkey2MacroKeys(keys, frame.codes);
    frame.previousMs = Word(block + kTimeAt) * kTimeUnitMs;
    return frame;
}

int MacroRecordLimit(int idefLength) {
    return std::max(idefLength / 10 - 1, 0);
}

bool CMacroRecorder::Start(stMacroProfile& macro, int frameLimit) {
    if (frameLimit < 1) return false;
    macro.lstSteps.clear();
    m_pMacro = &macro;
    m_nLimit = frameLimit;
    m_bHeld = true;
    m_bFull = false;
    return true;
}

void CMacroRecorder::Stop() {
    m_pMacro = nullptr;
}

CMacroRecorder::Outcome CMacroRecorder::OnFrame(const stMacroRecordFrame& frame) {
    if (!m_pMacro || m_bFull || frame.number < 1) return Outcome::Ignored;
    if (frame.number >= m_nLimit) {
        m_bFull = true;
        return Outcome::Full;
    }
    std::list<stMacroStep>& steps = m_pMacro->lstSteps;
    // The first frame has no state before it; a frame after a keyless first frame has no step to time.
    const bool timesLast = frame.number > 1 && !steps.empty();
    if (frame.codes.empty()) {
        const bool timed = timesLast;
        if (timed) {
            steps.back().nDuration = frame.previousMs;
            steps.back().nInterval = 0;
        }
        m_bHeld = false;
        return timed ? Outcome::Timed : Outcome::Ignored;
    }
    if (timesLast) {
        // Keys held straight on end the step's press; after a release the gap was its pause.
        if (m_bHeld) {
            steps.back().nDuration = frame.previousMs;
            steps.back().nInterval = 0;
        } else {
            steps.back().nInterval = frame.previousMs;
        }
    }
    stMacroStep step;
    const size_t count = std::min(frame.codes.size(), size_t(kMacroStepKeyCount));
    std::copy_n(frame.codes.begin(), count, step.keys);
    step.nKeyCount = uint8_t(count);
    steps.push_back(step);
    m_bHeld = true;
    return Outcome::Appended;
}
