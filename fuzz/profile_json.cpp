// The JSON forms that come from the web service: the byte-array and named-key configuration texts for
// each image form, and the macro texts (shared macro profile, listed steps).
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "profile/ProfileAdaptor.h"

namespace {

struct Form {
    int size;
    int protocol;
};
constexpr Form kForms[] = {{240, 0x34}, {240, 0x35}, {280, 0x36}, {484, 0x37}};

void Configuration(const Form& form, const std::string& text, uint8_t which) {
    stGlobalParam params;
    params.nBaseProfileSize = form.size;
    params.nProtocolCode = form.protocol;
    CProfileAdaptor adaptor;
    adaptor.SetGlobalParam(&params);
    stProfile profile;
    switch (which % 4) {
    case 0: {
        stConfigData data;
        data.configJson = text;
        data.nKvzrVersion = form.protocol;
        adaptor.Convert2AppBaseProfile(data, &profile);
        break;
    }
    case 1: {
        stConfigInfo info;
        info.configJson = text;
        info.kvzrVersionNumber = form.protocol;
        adaptor.Convert2AppBaseProfile(info, &profile);
        break;
    }
    case 2: {
        stNetSharedConfig shared;
        shared.configJson = text.c_str();
        shared.len = form.size;
        adaptor.Convert2AppBaseProfile(shared, &profile);
        break;
    }
    default: {
        stGamepadSettingHeader header;
        adaptor.GetGamepadSettingHeaderFromDigitalSettingJson(text, &header);
        break;
    }
    }
}

void Macro(const std::string& text, uint8_t which) {
    stMacroProfile macro;
    switch (which % 3) {
    case 0: {
        stNetSharedConfig shared;
        shared.configJson = text.c_str();
        CProfileAdaptor::Convert2AppMacroProfile(&shared, &macro);
        break;
    }
    case 1: {
        stMacroInfo info;
        info.macroJson = text;
        info.runKey = which;
        CProfileAdaptor::Convert2AppMacroProfile(info, &macro);
        break;
    }
    default: {
        stMacroData item;
        item.macroJson = text;
        item.isRepeat = which & 1;
        CProfileAdaptor::Convert2AppMacroProfile(item, &macro);
        break;
    }
    }
    std::string written;
    CProfileAdaptor::Convert2MacroJson(&macro, &written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ScratchFolder();
    fuzz::Input in(data, size);
    const uint8_t which = in.Byte();
    const std::string text = in.RestString();
    if (which & 0x80)
        Macro(text, which >> 2);
    else
        Configuration(kForms[which & 3], text, which >> 2);
    return 0;
}
