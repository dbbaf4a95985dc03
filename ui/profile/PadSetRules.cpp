#include "profile/PadSetRules.h"

#include "Log.h"
#include "core/Global.h"
#include "profile/KeymapHelpers.h"
#include "profile/ProfileAdaptor.h"

namespace padset {
namespace {

// Device key bit of each motion key index: LB, LT, RB, RT, A, B, X, Y, M1-M4, Up, Down, Left, Right,
// L3, R3, Share, View, Menu.
constexpr int kMotionKeyBits[kMotionKeyCount] = {6,  8,  7,  9,  0,  1,  3,  4,  23, 24, 25,
                                                 26, 16, 17, 18, 19, 13, 14, 15, 10, 11};

// The record and mask of a key map; false for one the images skip (-2, or no device key).
bool RecordOf(const stKeyMap& keymap, int& nBit, uint32_t& dwMask) {
    if (keymap.nKey == -2) return false;
    dwMask = CProfileAdaptor::Transform2HWkey(keymap.nKey);
    nBit = CProfileAdaptor::GetHWkeyShiftBit(dwMask);
    return nBit >= 0 && nBit < kPadSetKeyRecordCount;
}

} // namespace

uint32_t MotionKeyMask(int nMotionKey) {
    if (nMotionKey < 0 || nMotionKey >= kMotionKeyCount) return 0;
    return 1u << kMotionKeyBits[nMotionKey];
}

int MotionKeyOfBit(int nBit) {
    for (int i = 0; i < kMotionKeyCount; ++i)
        if (kMotionKeyBits[i] == nBit) return i;
    return -1;
}

uint32_t MotionKeyMaskOf(const std::vector<int>& vecMotionKeys) {
    uint32_t dwMask = 0;
    for (int key : vecMotionKeys)
        dwMask |= MotionKeyMask(key);
    return dwMask;
}

std::vector<int> MotionKeysOf(uint32_t dwMask) {
    std::vector<int> keys;
    for (int bit = 0; bit < 32; ++bit) {
        int key = (dwMask & (1u << bit)) ? MotionKeyOfBit(bit) : -1;
        if (key >= 0) keys.push_back(key);
    }
    return keys;
}

void WriteKeyMaps(const stProfile& profile, gamepad_keymap_t (&mapKeys)[kPadSetKeyRecordCount],
                  uint8_t (&turboKey)[4]) {
    for (gamepad_keymap_t& record : mapKeys)
        record = gamepad_keymap_t();
    uint32_t dwTurbo = LoadU32(turboKey);
    for (const stKeyMap& keymap : profile.keymap) {
        int nBit;
        uint32_t dwMask;
        if (!RecordOf(keymap, nBit, dwMask)) continue;
        gamepad_keymap_t& record = mapKeys[nBit];
        record.type = uint8_t(CProfileAdaptor::GetKeymapType(keymap));
        CProfileAdaptor::ImplantKeymap(record, keymap.vecKeys);

        bool bTurbo;
        if (keymap.nMapType == 0)
            bTurbo = keymap.bTurbo && IsTurboSupportedKey(keymap.nKey);
        else if (keymap.nMapType == 1)
            bTurbo = keymap.bTurbo != 0;
        else
            continue;
        dwTurbo = bTurbo ? (dwTurbo | dwMask) : (dwTurbo & ~dwMask);
    }
    StoreU32(turboKey, dwTurbo);
}

void ReadKeyMaps(const gamepad_keymap_t (&mapKeys)[kPadSetKeyRecordCount], const uint8_t (&turboKey)[4],
                 stProfile& profile, bool bLog) {
    uint32_t dwTurbo = LoadU32(turboKey);
    for (int i = 0; i < kProfileKeyMapCount; ++i) {
        stKeyMap& keymap = profile.keymap[i];
        if (keymap.nKey == -2) continue;
        int nBit;
        uint32_t dwMask;
        bool bHasRecord = RecordOf(keymap, nBit, dwMask);
        if (bLog) LogPrintfA("i(%d), GetHWkeyShiftBit return index(%d)", i, bHasRecord ? nBit : -1);
        if (!bHasRecord) continue;
        const gamepad_keymap_t& record = mapKeys[nBit];
        keymap.nMapType = record.type == 2 ? 1 : 0;
        if (bLog) LogPrintfA("i(%d), key.nKey(%d), key.nMapType(%d)", i, keymap.nKey, keymap.nMapType);
        CProfileAdaptor::ExtractKeymap(record, keymap);
        keymap.bTurbo =
            (dwTurbo & dwMask) && (keymap.nMapType != 0 || IsTurboSupportedKey(keymap.nKey)) ? 1 : 0;
    }
}

bool IsSeriesModel(std::initializer_list<int> models) {
    const stGlobalParam& param = *CGlobal::GetInstance()->GetGlobalParam();
    if (param.nDeviceType != DT_VORBO_SERIES) return false;
    for (int model : models)
        if (param.nDeviceSubType == model) return true;
    return false;
}

} // namespace padset
