// The macro texts of the web service: the steps text (a JSON array whose elements are the compact
// texts of the step objects) and the macro profile text that carries a shared macro whole.
#include <atomic>
#include <cwchar>

#include "Log.h"
#include "StaticPubFunc.h"
#include "profile/JsonSupport.h"
#include "profile/ProfileAdaptor.h"

using namespace profile_json;

namespace {

std::atomic<CProfileAdaptor::MacroRowInUseQuery> g_inUseQuery{nullptr};

int InUseOf(const stMacroProfile& macro) {
    CProfileAdaptor::MacroRowInUseQuery query = g_inUseQuery.load();
    return macro.pElement && query && query(macro.pElement) ? 1 : 0;
}

std::wstring NameOf(const stMacroProfile& macro) {
    return std::wstring(macro.sName, wcsnlen(macro.sName, kMacroNameLength));
}

nlohmann::json StepObject(const stMacroStep& step, int nIndex, int nSteps, bool bLimitReached) {
    nlohmann::json codes = nlohmann::json::array();
    nlohmann::json names = nlohmann::json::array();
    std::string strKeyText;
    int nKeys = std::min<int>(step.nKeyCount, kMacroStepKeyCount);
    for (int k = 0; k < nKeys; ++k) {
        int key = step.keys[k];
        std::string name = AnsiToUtf8(CProfileAdaptor::Translate2JsonKeyName(key));
        codes.push_back(CProfileAdaptor::AppMacroKey2Json(key));
        if (k > 0) strKeyText += "+";
        strKeyText += name;
        names.push_back(std::move(name));
    }
    bool bFirst = nIndex == 0;
    bool bLast = nIndex == nSteps - 1;
    nlohmann::json object = {
        {"index", nIndex},
        {"keyText", strKeyText.empty() ? AnsiToUtf8("空") : strKeyText},
        {"mapList", Dump(codes)},
        {"keyNameList", Dump(names)},
        {"duration", step.nDuration},
        {"interval", step.nInterval},
        {"showUpLine", !bFirst},
        {"showDownLine", !bLast},
        {"showInterval", !bLast},
    };
    // Only the last step may stop offering a new step: when the controller's macro area is full.
    if (!bLast)
        object["showAdd"] = true;
    else if (bLimitReached)
        object["showAdd"] = false;
    return object;
}

// The fields the add and change requests share.
template <class Request> bool FillRequest(const stMacroProfile& macro, Request& request) {
    if (!CProfileAdaptor::Convert2MacroJson(&macro, &request.macroJson)) return false;
    request.inUse = InUseOf(macro);
    request.runKey = CProfileAdaptor::AppTriggerKey2Json(macro.nTriggerKey);
    request.runKeyName = CProfileAdaptor::Translate2JsonTriggerKeyName(macro.nTriggerKey);
    request.isRepeat = CProfileAdaptor::AppTriggerMode2Json(macro.nTriggerMode);
    request.repeatTime = macro.nRepeatTime;
    // The ANSI code page is UTF-8 here, so this is the direct conversion from UTF-16.
    request.macroName = UnicodeToAnsi(NameOf(macro));
    return true;
}

} // namespace

void CProfileAdaptor::SetMacroRowInUseQuery(MacroRowInUseQuery query) {
    CScopeLog trace("CProfileAdaptor::SetMacroRowInUseQuery");
    g_inUseQuery.store(query);
}

bool CProfileAdaptor::Convert2MacroJson(const stMacroProfile* macro, std::string* json) {
    CScopeLog trace("CProfileAdaptor::Convert2MacroJson");
    if (!json) return false;
    json->clear();
    if (!macro) return false;
    int nSteps = int(macro->lstSteps.size());
    bool bLimitReached = GetMacroFrameCount(macro) >= GetMacroFrameLimit();
    nlohmann::json steps = nlohmann::json::array();
    int nIndex = 0;
    for (const stMacroStep& step : macro->lstSteps)
        steps.push_back(Dump(StepObject(step, nIndex++, nSteps, bLimitReached)));
    *json = Dump(steps);
    LogPrintfA("%s %d Json : %s", "CProfileAdaptor::Convert2MacroJson", __LINE__, *json);
    return true;
}

bool CProfileAdaptor::Convert2MacroProfileJson(const stMacroProfile* macro, std::string* json) {
    CScopeLog trace("CProfileAdaptor::Convert2MacroProfileJson");
    std::string strSteps;
    if (!json || !Convert2MacroJson(macro, &strSteps)) return false;
    nlohmann::json object = {
        {"id", macro->nId},
        {"inUse", InUseOf(*macro)},
        {"runKey", AppTriggerKey2Json(macro->nTriggerKey)},
        {"runKeyName", Translate2JsonTriggerKeyName(macro->nTriggerKey)},
        {"isRepeat", AppTriggerMode2Json(macro->nTriggerMode)},
        {"repeatTime", macro->nRepeatTime},
        {"macroName", AnsiToUtf8(UnicodeToAnsi(NameOf(*macro)))},
        {"macroJson", strSteps},
    };
    *json = Dump(object);
    LogPrintfA("%s %d Json : %s", "CProfileAdaptor::Convert2MacroProfileJson", __LINE__, *json);
    return true;
}

bool CProfileAdaptor::Convert2AddMacro(const stMacroProfile* macro, stAddMacroData* data) {
    CScopeLog trace("CProfileAdaptor::Convert2AddMacro");
    if (!macro || !data) return false;
    stAddMacroData request = *data; // keeps the caller's UUIDs
    if (!FillRequest(*macro, request)) return false;
    *data = std::move(request);
    return true;
}

bool CProfileAdaptor::Convert2ChangeMacro(const stMacroProfile* macro, stChangeMacroData* data) {
    CScopeLog trace("CProfileAdaptor::Convert2ChangeMacro");
    if (!macro || !data) return false;
    stChangeMacroData request;
    request.id = macro->nId;
    if (!FillRequest(*macro, request)) return false;
    *data = std::move(request);
    return true;
}
