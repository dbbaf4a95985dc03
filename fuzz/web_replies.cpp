// The user-interface library's reading of the web service's replies: any text given to the envelope
// check and to the parser of each request kind, into a record that already holds an earlier reply.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "web/JsonParser.h"

namespace {

template <typename Record> void Twice(bool (*parser)(std::string, Record*), const std::string& text) {
    Record record;
    parser(text, &record);
    parser(text, &record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ScratchFolder();
    fuzz::Input in(data, size);
    const uint8_t kind = in.Byte();
    const std::string text = in.RestString();
    switch (kind % 15) {
    case 0: CJsonParser::ParseJson_CheckData(text); break;
    case 1: Twice(&CJsonParser::ParseJson_GetFirmwareList_Result, text); break;
    case 2: Twice(&CJsonParser::ParseJson_UserLogin_Result, text); break;
    case 3: Twice(&CJsonParser::ParseJson_Regist_Result, text); break;
    case 4: Twice(&CJsonParser::ParseJson_GetConfigList_Result, text); break;
    case 5: Twice(&CJsonParser::ParseJson_GetMacroList_Result, text); break;
    case 6: Twice(&CJsonParser::ParseJson_RenameConfig_Result, text); break;
    case 7: Twice(&CJsonParser::ParseJson_DeleteConfig_Result, text); break;
    case 8: Twice(&CJsonParser::ParseJson_AddConfig_Result, text); break;
    case 9: Twice(&CJsonParser::ParseJson_ChangeConfig_Result, text); break;
    case 10: Twice(&CJsonParser::ParseJson_ShareConfig_Result, text); break;
    case 11: Twice(&CJsonParser::ParseJson_ImportShareConfig_Result, text); break;
    case 12: Twice(&CJsonParser::ParseJson_DeleteMacro_Result, text); break;
    case 13: Twice(&CJsonParser::ParseJson_AddMacro_Result, text); break;
    default: Twice(&CJsonParser::ParseJson_ChangeMacro_Result, text); break;
    }
    return 0;
}
