// The named-key configuration text: one JSON object with a member per field of the profile image, in
// the image's memory order (host-order multi-byte fields), the CRC taken over that order.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Log.h"
#include "StaticPubFunc.h"
#include "profile/JsonSupport.h"
#include "profile/PadSetForms.h"
#include "profile/ProfileAdaptor.h"

using namespace profile_json;

namespace {

enum class Kind {
    Byte,        // 0 to 255
    SignedByte,  // -128 to 127
    Word,        // 16 bits, host order
    Hex32,       // 32 bits, host order, as hexadecimal text
    Bytes,       // array of up to the width; null leaves the bytes, a lone number is one element
    ZeroIfEmpty, // as Bytes, but null or empty gives zeros
    Spread,      // as Bytes, but a lone number fills every byte
    MapKeys,     // array of whole 4-byte key records
};

struct stMember {
    std::string name;
    Kind kind;
    size_t offset;
    size_t width;
};

struct stZeroRange {
    size_t offset;
    size_t width;
};

struct stNamedForm {
    std::vector<stMember> members;
    std::vector<stZeroRange> zeros; // bytes no member carries that the reader sets to 0
};

// The six bytes of a curve: mode and ratio, then points A and B as signed bytes.
void AddCurve(std::vector<stMember>& members, const std::string& prefix, size_t offset) {
    static const char* const kNames[] = {"Modeb",       "YDivx",       "SpeedORpt1x",
                                         "SmootORpt1y", "CurveORpt2x", "Res0ORpt2y"};
    for (size_t k = 0; k < 6; ++k)
        members.push_back({prefix + kNames[k], k < 2 ? Kind::Byte : Kind::SignedByte, offset + k, 1});
}

template <class T> void AddTriggers(std::vector<stMember>& m) {
    m.push_back({"triggerMode", Kind::Byte, offsetof(T, triggerMode), 1});
    m.push_back({"triggerLeftDZCenter", Kind::Byte, offsetof(T, triggerLeftDZCenter), 1});
    m.push_back({"triggerLeftDZSide", Kind::Byte, offsetof(T, triggerLeftDZSide), 1});
    m.push_back({"triggerRightDZCenter", Kind::Byte, offsetof(T, triggerRightDZCenter), 1});
    m.push_back({"triggerRightDZSide", Kind::Byte, offsetof(T, triggerRightDZSide), 1});
    m.push_back({"joystickCircleLimit", Kind::Byte, offsetof(T, joystickCircleLimit), 1});
    m.push_back({"stickTurn", Kind::Byte, offsetof(T, stickTurn), 1});
}

// The members both 240-byte forms share, from the triggers to the turbo mask.
template <class T> void Add240Body(std::vector<stMember>& m) {
    AddTriggers<T>(m);
    m.push_back({"stickLeftDZCenter", Kind::Byte, offsetof(T, stickLeftDZCenter), 1});
    m.push_back({"stickLeftDZSide", Kind::Byte, offsetof(T, stickLeftDZSide), 1});
    m.push_back({"stickRightDZCenter", Kind::Byte, offsetof(T, stickRightDZCenter), 1});
    m.push_back({"stickRightDZSide", Kind::Byte, offsetof(T, stickRightDZSide), 1});
    AddCurve(m, "stickLeftCurve", offsetof(T, stickLeftCurveModeb));
    AddCurve(m, "stickRightCurve", offsetof(T, stickRightCurveModeb));
    m.push_back({"sensorMode", Kind::Byte, offsetof(T, sensorMode), 1});
    m.push_back({"sensorDir", Kind::Byte, offsetof(T, sensorDir), 1});
    m.push_back({"sensorRightKey0", Kind::Byte, offsetof(T, sensorRightKey0), 1});
    m.push_back({"sensorRightKey1", Kind::Byte, offsetof(T, sensorRightKey1), 1});
    m.push_back({"sensorRightKeyBit", Kind::Hex32, offsetof(T, sensorRightKeyBit), 4});
    AddCurve(m, "sensorRightCurve0", offsetof(T, sensorRightCurve0Modeb));
    AddCurve(m, "sensorRightCurve1", offsetof(T, sensorRightCurve1));
    AddCurve(m, "sensorRightCurve2", offsetof(T, sensorRightCurve2));
    m.push_back({"sensorMin", Kind::Byte, offsetof(T, sensorMin), 1});
    m.push_back({"sensorSwitch", Kind::Hex32, offsetof(T, sensorSwitch), 4});
    m.push_back({"res", Kind::Bytes, offsetof(T, res), sizeof(T::res)});
    m.push_back({"turboSpeedIdx", Kind::Byte, offsetof(T, turboSpeedIdx), 1});
    m.push_back({"turboKey", Kind::Hex32, offsetof(T, turboKey), 4});
}

template <class T> std::vector<stZeroRange> Zeros240() {
    return {{offsetof(T, res_26), 2}, {offsetof(T, res_34), 2}, {offsetof(T, res_50), 2},
            {offsetof(T, res_58), 2}, {offsetof(T, res_66), 2}, {offsetof(T, res_73), 1}};
}

// The vibration bounds and what follows them in the larger forms and in the 0x35 form.
template <class T> void AddMotors(std::vector<stMember>& m) {
    m.push_back({"motorMin", Kind::ZeroIfEmpty, offsetof(T, motorMin), 4});
    m.push_back({"motorMax", Kind::Spread, offsetof(T, motorMax), 4});
    m.push_back({"motorSpeedIdx", Kind::Byte, offsetof(T, motorSpeedIdx), 1});
    m.push_back({"res2", Kind::Bytes, offsetof(T, res2), sizeof(T::res2)});
}

template <class T> void AddHead(std::vector<stMember>& m) {
    m.push_back({"crc", Kind::Word, offsetof(T, crc), 2});
    m.push_back({"len", Kind::Word, offsetof(T, len), 2});
}
template <class T> void AddMapKeys(std::vector<stMember>& m) {
    m.push_back({"mapKeys", Kind::MapKeys, offsetof(T, mapKeys), sizeof(T::mapKeys)});
}

template <PadSetImage T> stNamedForm BuildForm() {
    stNamedForm form;
    std::vector<stMember>& m = form.members;
    AddHead<T>(m);
    if constexpr (std::is_same_v<T, gamepad_set_240_v34_t>) {
        m.push_back({"motorSpeedIdx", Kind::Byte, offsetof(T, motorSpeedIdx), 1});
        m.push_back({"motorMax", Kind::Byte, offsetof(T, motorMax), 1});
        m.push_back({"motorRes", Kind::Bytes, offsetof(T, motorRes), sizeof(T::motorRes)});
        Add240Body<T>(m);
        m.push_back({"res2", Kind::Bytes, offsetof(T, res2), sizeof(T::res2)});
        form.zeros = Zeros240<T>();
    } else if constexpr (std::is_same_v<T, gamepad_set_240_v35_t>) {
        m.push_back({"head_res", Kind::ZeroIfEmpty, offsetof(T, head_res), sizeof(T::head_res)});
        Add240Body<T>(m);
        AddMotors<T>(m);
        form.zeros = Zeros240<T>();
    } else {
        // The larger forms carry the triggers, stick flags, motion switch and keys, and the motors;
        // not the curve slots or the motion values.
        AddTriggers<T>(m);
        m.push_back({"sensorMode", Kind::Byte, offsetof(T, sensorMode), 1});
        m.push_back({"sensorSwitch", Kind::Hex32, offsetof(T, sensorSwitch), 4});
        m.push_back({"sensorRightKey0", Kind::Byte, offsetof(T, sensorRightKey0), 1});
        m.push_back({"sensorRightKey1", Kind::Byte, offsetof(T, sensorRightKey1), 1});
        m.push_back({"sensorDir", Kind::Byte, offsetof(T, sensorDir), 1});
        m.push_back({"sensorMin", Kind::Byte, offsetof(T, sensorMin), 1});
        m.push_back({"turboKey", Kind::Hex32, offsetof(T, turboKey), 4});
        m.push_back({"turboSpeedIdx", Kind::Byte, offsetof(T, turboSpeedIdx), 1});
        AddMotors<T>(m);
        if constexpr (std::is_same_v<T, gamepad_set_280_v36_t>)
            form.zeros = {{offsetof(T, res_85), 1}};
        else
            form.zeros = {{offsetof(T, res_289), 1}};
    }
    AddMapKeys<T>(m);
    return form;
}

template <PadSetImage T> const stNamedForm& FormOf() {
    static const stNamedForm form = BuildForm<T>();
    return form;
}

template <PadSetImage T> json WriteMembers(const T& image) {
    std::span<const uint8_t> bytes = PadSetBytes(image);
    json root = json::object();
    for (const stMember& m : FormOf<T>().members) {
        switch (m.kind) {
        case Kind::Byte:
            root[m.name] = bytes[m.offset];
            break;
        case Kind::SignedByte:
            root[m.name] = int(int8_t(bytes[m.offset]));
            break;
        case Kind::Word: {
            uint16_t value;
            std::memcpy(&value, &bytes[m.offset], 2);
            root[m.name] = value;
            break;
        }
        case Kind::Hex32: {
            uint32_t value;
            std::memcpy(&value, &bytes[m.offset], 4);
            root[m.name] = HexText(value);
            break;
        }
        default:
            root[m.name] = std::vector<uint8_t>(bytes.begin() + long(m.offset),
                                                bytes.begin() + long(m.offset + m.width));
            break;
        }
    }
    return root;
}

const json& MemberOf(const json& root, const std::string& name) {
    static const json kMissing;
    auto it = root.find(name);
    return it == root.end() ? kMissing : *it;
}

void CopyBytes(std::span<uint8_t> bytes, const stMember& m, const json& value) {
    if (value.is_null()) return;
    std::vector<uint8_t> list =
        value.is_number() ? std::vector<uint8_t>{ByteOf(value)} : BytesOf(value, m.width);
    std::copy(list.begin(), list.end(), bytes.begin() + long(m.offset));
}

// The members into the image; throws the JSON library's exceptions for a missing member or a value of
// the wrong kind or range.
template <PadSetImage T> void ReadMembers(const json& root, T& image) {
    if (!root.is_object())
        ThrowTypeError(std::string("type must be object, but is ") + root.type_name(), root);
    std::span<uint8_t> bytes = PadSetBytes(image);
    for (const stMember& m : FormOf<T>().members) {
        const json& value = MemberOf(root, m.name);
        switch (m.kind) {
        case Kind::Byte:
            bytes[m.offset] = ByteOf(value);
            break;
        case Kind::SignedByte:
            bytes[m.offset] = uint8_t(SignedByteOf(value));
            break;
        case Kind::Word: {
            uint16_t word = WordOf(value);
            std::memcpy(&bytes[m.offset], &word, 2);
            break;
        }
        case Kind::Hex32: {
            uint32_t dword = HexTextOf(value);
            std::memcpy(&bytes[m.offset], &dword, 4);
            break;
        }
        case Kind::Bytes:
            if (!value.is_null() && !value.is_number() && !value.is_array())
                ThrowTypeError(std::string("type must be array, but is ") + value.type_name(), value);
            CopyBytes(bytes, m, value);
            break;
        case Kind::ZeroIfEmpty:
            if (value.is_null() || ((value.is_array() || value.is_object()) && value.empty()))
                std::memset(&bytes[m.offset], 0, m.width);
            else if (value.is_number() || value.is_array())
                CopyBytes(bytes, m, value);
            else
                ThrowTypeError(std::string("type must be array, but is ") + value.type_name(), value);
            break;
        case Kind::Spread:
            if (value.is_number_integer())
                std::memset(&bytes[m.offset], ByteOf(value), m.width);
            else if (value.is_null() || (value.is_array() && value.size() != 1))
                CopyBytes(bytes, m, value);
            else
                ThrowTypeError(
                    std::string("type must be a number or an array of other than one element, but is ") +
                        value.type_name(),
                    value);
            break;
        case Kind::MapKeys: {
            std::vector<uint8_t> list = BytesOf(value, m.width);
            if (list.size() % sizeof(gamepad_keymap_t) != 0)
                ThrowOutOfRange("mapKeys of " + std::to_string(list.size()) +
                                    " bytes is no whole number of key records",
                                value);
            std::copy(list.begin(), list.end(), bytes.begin() + long(m.offset));
            break;
        }
        }
    }
    for (const stZeroRange& zero : FormOf<T>().zeros)
        std::memset(&bytes[zero.offset], 0, zero.width);
}

} // namespace

bool CProfileAdaptor::Convert2BaseProfileJson(const stProfile* profile, std::string* json) {
    CScopeLog trace("CProfileAdaptor::Convert2BaseProfileJson");
    if (json) json->clear();
    if (!profile || !json || !m_pParams) return false;
    bool bWritten = DispatchPadSetForm(
        m_pParams->nBaseProfileSize, m_pParams->nProtocolCode, [&]<class T>(std::type_identity<T>) {
            T work = CurrentPadSet<T>();
            ImplantProfile(*this, *profile, work);
            // The CRC covers the whole image whatever the current
            // image's length field says.
            StoreU16(work.len, sizeof(T));
            // Bytes no member carries are 0 in the text's image.
            for (const stZeroRange& zero : FormOf<T>().zeros)
                std::fill_n(PadSetBytes(work).begin() + long(zero.offset), zero.width, uint8_t(0));
            StoreU16(work.crc, crc16_1021(PadSetBytes(work).data() + 2, sizeof(T) - 2));
            *json = Dump(WriteMembers(work));
        });
    if (!bWritten) return false;
    LogPrintfA("szJson(\r\n%s\r\n)", *json);
    return !json->empty();
}

bool CProfileAdaptor::Convert2AppBaseProfile(const stNetSharedConfig& config, stProfile* profile) {
    static constexpr const char* kTrace = "CProfileAdaptor::Convert2AppBaseProfile";
    CScopeLog trace(kTrace);
    LogPrintfA("%s", "把从WebService获取下来的 Json 配置数据，转换为 stProfile 结构体");
    LogPrintfA("config.configJson(\r\n%s\r\n)", config.configJson ? config.configJson : "");
    if (!profile || !m_pParams) return false;

    bool bRead = false;
    DispatchPadSetForm(config.len, m_pParams->nProtocolCode, [&]<class T>(std::type_identity<T>) {
        std::string text = Trimmed(config.configJson ? config.configJson : "");
        if (text.empty()) return;
        T image;
        try {
            ReadMembers(Parse(text), image);
        } catch (const nlohmann::json::exception& e) {
            LogException(kTrace, __LINE__, e);
            return;
        }
        if (LoadU16(image.len) != sizeof(T)) return;
        if (crc16_1021(PadSetBytes(image).data() + 2, sizeof(T) - 2) != LoadU16(image.crc)) return;
        stProfile work = *profile;
        std::wstring name =
            AnsiBufferToUnicode(config.configName, strnlen(config.configName, sizeof config.configName));
        wcsncpy_s(work.sName, name.c_str(), _TRUNCATE);
        ExtractProfile(image, work);
        *profile = work;
        bRead = true;
    });
    return bRead;
}
