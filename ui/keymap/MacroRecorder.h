#pragma once
// Recording a macro on the controller, apart from any window: the parameters that start a recording,
// the controller's frame reports read, and the frames turned into the steps of a macro within the
// controller's macro area. Each frame tells which keys are held now and how long the previous key
// state lasted, so a frame completes the timing of the step before it and may start a new one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "IDevice.h"
#include "profile/MacroRecords.h"

// The parameters that start a recording: trigger key 0 to 3, trigger mode 0 to 3 as the editor lists
// them (-1 for none chosen) and the repeat time in ms (capped at 32760, sent in 8 ms units).
stMacroRecordParam MacroRecordParam(int triggerKey, int triggerMode, int repeatTimeMs);

// One frame report of a recording, as the controller sends it.
struct stMacroRecordFrame {
    int number = 0;             // 1 for the first frame
    std::vector<uint8_t> codes; // macro key codes held from now on, in the controller's order
    int previousMs = 0;         // how long the previous key state lasted
};
constexpr size_t kMacroRecordFrameSize = 18;
// Reads an 18-byte frame report; nothing for a null block.
std::optional<stMacroRecordFrame> ReadMacroRecordFrame(const uint8_t* block);

// The records of the controller's macro area a macro may use: idef_len / 10 - 1, or 0 while the
// controller has not told its macro area's length.
int MacroRecordLimit(int idefLength);

class CMacroRecorder {
public:
    enum class Outcome {
        Ignored,    // no recording runs, or the frame is late
        Timed,      // the last step's timing was completed
        Appended,   // a new step was added (the one before it may have been timed too)
        Full,       // the macro area is full: the frame is dropped and the recording must stop
    };

    // Starts filling `macro`, whose steps are emptied; false (and nothing changes) without a limit.
    // The macro must outlive the recording.
    bool Start(stMacroProfile& macro, int frameLimit);
    // Ends the recording; later frames are ignored.
    void Stop();
    bool IsRecording() const { return m_pMacro != nullptr; }

    Outcome OnFrame(const stMacroRecordFrame& frame);

private:
    stMacroProfile* m_pMacro = nullptr;
    int m_nLimit = 0;
    bool m_bHeld = true; // the previous frame held keys
    bool m_bFull = false;
};
