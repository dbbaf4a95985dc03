#pragma once
// What the classic macro manager and the modern macro page share about macros stored on the web
// service: the add request of a macro, and the macro a share code's answer carries.
#include "StaticPubFunc.h"
#include "profile/MacroRecords.h"
#include "web/WebRequestRecords.h"
#include "web/WebResults.h"

// The fields the adaptor filled into a request to the service, which takes UTF-8 names.
template <class Data, class Request> void CopyMacroFields(const Data& data, Request& request) {
    request.inUse = data.inUse;
    request.runKey = data.runKey;
    request.isRepeat = data.isRepeat;
    request.repeatTime = data.repeatTime;
    request.macroName = AnsiToUtf8(data.macroName);
    request.macroJson = data.macroJson;
    request.runKeyName = data.runKeyName;
}

// The add request that stores the macro for this computer and the connected controller; false while
// the controller's id is unknown (the service could not list the macro again) or the macro cannot be
// converted.
bool AddMacroRequestOf(const stMacroProfile& macro, stAddMacroParam& request);

// The macro of an import's answer; false when its text cannot be read.
bool DecodeSharedMacro(const stImportShareConfigResult& result, stMacroProfile& macro);
