// Profile images and macro definitions as the controller sends them: each image form read into a
// profile, the controller's big-endian fields swapped and written back, and macro definition records
// and their frames turned into write packets and macro keys.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "models/ProfileWire.h"
#include "profile/ProfileAdaptor.h"

namespace {

// The bytes at the start of `object`; an empty span copies nothing (and may have no data pointer).
template <class T> void CopyInto(T& object, std::span<const uint8_t> bytes) {
    if (!bytes.empty()) std::memcpy(&object, bytes.data(), std::min(bytes.size(), sizeof(T)));
}

template <class Image, class Read> void ReadImage(const std::vector<uint8_t>& bytes, Read read) {
    Image image{};
    CopyInto(image, bytes);
    stProfile profile;
    read(image, profile);
}

void ReadImages(const std::vector<uint8_t>& bytes) {
    ReadImage<gamepad_set_240_v34_t>(bytes, CProfileAdaptor::ExtractFromPadSet_240_v34);
    ReadImage<gamepad_set_240_v35_t>(bytes, CProfileAdaptor::ExtractFromPadSet_240_v35);
    ReadImage<gamepad_set_280_v36_t>(bytes, CProfileAdaptor::ExtractFromPadSet_280_v36);
    ReadImage<gamepad_set_484_v37_t>(bytes, CProfileAdaptor::ExtractFromPadSet_484_v37);
}

void SwapAndWrite(uint8_t code, std::vector<uint8_t> bytes) {
    profile_wire::ImageSize(code);
    profile_wire::SwapFields(code, bytes.data(), bytes.size());
    profile_wire::ProfileWritePacket(code, bytes.data(), bytes.size());
}

// A definition record: its head, then frames of the form the first byte chooses.
void MacroDefinition(fuzz::Input& in) {
    const uint8_t index = in.Byte();
    const bool v35 = in.Byte() & 1;
    gamepad_def_t def;
    CopyInto(def.head, in.Take(sizeof(def.head)));
    while (!in.Empty()) {
        if (v35) {
            gamepad_def_frame_v35_t frame{};
            CopyInto(frame, in.Take(sizeof(frame)));
            std::vector<uint8_t> keys;
            CProfileAdaptor::HWkey2MacroKeys(frame, keys);
            def.frames_v35.push_back(frame);
        } else {
            gamepad_def_frame_220_t frame{};
            CopyInto(frame, in.Take(sizeof(frame)));
            def.frames_220.push_back(frame);
        }
    }
    profile_wire::MacroDefWritePacket(
        index, def, v35 ? profile_wire::MacroFrameForm::FramesV35 : profile_wire::MacroFrameForm::Frames220);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ScratchFolder();
    fuzz::Input in(data, size);
    const uint8_t which = in.Byte();
    if (which & 0x80) {
        MacroDefinition(in);
    } else {
        const std::vector<uint8_t> bytes = in.RestVector();
        ReadImages(bytes);
        SwapAndWrite(static_cast<uint8_t>(0x34 + (which & 3)), bytes);
        SwapAndWrite(which, bytes);
    }
    return 0;
}
