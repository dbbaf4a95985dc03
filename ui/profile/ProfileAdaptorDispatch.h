#pragma once
// The image form of the controller the parameter block names, for the adaptor's image operations.
#include <windows.h>

#include "profile/PadSetForms.h"

// Calls f(std::type_identity<Image>{}) for the connected form; false with ERROR_NOT_SUPPORTED when the
// block is missing or names a size and protocol without a form.
template <class F> bool DispatchConnectedForm(const stGlobalParam* pParams, F&& f) {
    if (pParams && DispatchPadSetForm(pParams->nBaseProfileSize, pParams->nProtocolCode, f)) return true;
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

// Whether the image's length field (host order) is the form's size: the controller fills it, so an
// image without it is not one of this form.
template <PadSetImage T> bool HasFormLength(const T& image) {
    return LoadU16(image.len) == sizeof(T);
}
