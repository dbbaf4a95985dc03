// The macro readers: a shared macro profile text, or a listed macro's fields and its steps text, into
// the application's macro. Each fills the macro only when everything read.
#include <cstring>
#include <cwchar>

#include "Log.h"
#include "StaticPubFunc.h"
#include "profile/JsonSupport.h"
#include "profile/ProfileAdaptor.h"

using namespace profile_json;

namespace {

constexpr const char* kTrace = "CProfileAdaptor::Convert2AppMacroProfile";

void SetName(stMacroProfile& macro, const std::wstring& name) {
    wcsncpy_s(macro.sName, name.c_str(), _TRUNCATE);
}

const json& Required(const json& object, const char* pszName) {
    if (!object.is_object())
        ThrowTypeError(std::string("type must be object, but is ") + object.type_name(), object);
    return object.at(pszName);
}

// The steps of a steps text (null is a macro without steps). False for an empty text, step text or key
// list; the JSON library's exceptions for anything malformed.
bool ReadSteps(const std::string& strSteps, std::list<stMacroStep>& steps) {
    std::string text = Trimmed(strSteps);
    if (text.empty()) return false;
    json root = Parse(text);
    if (!root.is_null() && !root.is_array())
        ThrowTypeError(std::string("type must be array, but is ") + root.type_name(), root);
    std::list<stMacroStep> result;
    for (const json& element : root) {
        std::string stepText = Trimmed(StringOf(element));
        if (stepText.empty()) return false;
        json object = Parse(stepText);
        std::string mapText = Trimmed(StringOf(Required(object, "mapList")));
        if (mapText.empty()) return false;
        json codes = Parse(mapText);
        if (!codes.is_array())
            ThrowTypeError(std::string("type must be array, but is ") + codes.type_name(), codes);
        if (codes.size() > size_t(kMacroStepKeyCount))
            ThrowOutOfRange("a step holds at most 8 keys, not " + std::to_string(codes.size()), codes);
        stMacroStep step;
        step.nKeyCount = uint8_t(codes.size());
        for (size_t k = 0; k < codes.size(); ++k)
            step.keys[k] = uint8_t(CProfileAdaptor::Json2AppMacroKey(IntOf(codes[k]))); // no key becomes 255
        step.nDuration = IntOf(Required(object, "duration"));
        step.nInterval = IntOf(Required(object, "interval"));
        result.push_back(step);
    }
    steps = std::move(result);
    return true;
}

// The fields of a listed macro, then its steps.
template <class Record> bool ReadListed(const Record& record, int64_t nId, stMacroProfile* macro) {
    if (!macro) return false;
    stMacroProfile work = *macro;
    SetName(work, AnsiToUnicode(record.macroName));
    work.nId = nId;
    work.nTriggerKey = CProfileAdaptor::Json2AppTriggerKey(record.runKey);
    work.nTriggerMode = CProfileAdaptor::Json2AppTriggerMode(uint8_t(record.isRepeat));
    work.nRepeatTime = record.repeatTime;
    try {
        if (!ReadSteps(record.macroJson, work.lstSteps)) return false;
    } catch (const json::exception& e) {
        LogException(kTrace, __LINE__, e);
        return false;
    }
    *macro = std::move(work);
    return true;
}

} // namespace

bool CProfileAdaptor::Convert2AppMacroProfile(const stNetSharedConfig* shared, stMacroProfile* macro) {
    CScopeLog trace(kTrace);
    if (!shared || !macro) return false;
    stMacroProfile work = *macro;
    SetName(work,
            AnsiBufferToUnicode(shared->configName, strnlen(shared->configName, sizeof shared->configName)));
    std::string text = Trimmed(shared->configJson ? shared->configJson : "");
    if (text.empty()) return false;
    try {
        json root = Parse(text);
        work.nTriggerKey = Json2AppTriggerKey(IntOf(Required(root, "runKey")));
        work.nTriggerMode = Json2AppTriggerMode(ByteOf(Required(root, "isRepeat")));
        work.nRepeatTime = IntOf(Required(root, "repeatTime"));
        if (!ReadSteps(StringOf(Required(root, "macroJson")), work.lstSteps)) return false;
    } catch (const json::exception& e) {
        LogException(kTrace, __LINE__, e);
        return false;
    }
    *macro = std::move(work);
    return true;
}

bool CProfileAdaptor::Convert2AppMacroProfile(stMacroInfo info, stMacroProfile* macro) {
    CScopeLog trace(kTrace);
    return ReadListed(info, info.id, macro);
}

bool CProfileAdaptor::Convert2AppMacroProfile(const stMacroData& item, stMacroProfile* macro) {
    CScopeLog trace(kTrace);
    return ReadListed(item, item.id, macro);
}
