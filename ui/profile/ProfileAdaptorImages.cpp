// The adaptor's own image moves: a reported image in, the default image in, the backup image back, and
// the current image decoded. None of them talks to the controller.
#include <algorithm>

#include "Log.h"
#include "profile/ProfileAdaptor.h"
#include "profile/ProfileAdaptorDispatch.h"

bool CProfileAdaptor::Set_gamepad_set_t_ToDefault() {
    CScopeLog trace("CProfileAdaptor::Set_gamepad_set_t_ToDefault");
    DispatchConnectedForm(m_pParams, [&]<class T>(std::type_identity<T>) {
        // A missing or broken default leaves the current image as it is.
        GetDefaultProfile(&CurrentPadSet<T>());
    });
    return false;
}

bool CProfileAdaptor::Set_gamepad_set_t(const void* image) {
    CScopeLog trace("CProfileAdaptor::Set_gamepad_set_t");
    DispatchConnectedForm(m_pParams, [&]<class T>(std::type_identity<T>) {
        if (!image) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return;
        }
        T reported;
        std::copy_n(static_cast<const uint8_t*>(image), sizeof(T), PadSetBytes(reported).begin());
        if (!HasFormLength(reported)) {
            LogPrintfA("reported image refused, length(%d) size(%d)", int(LoadU16(reported.len)),
                       int(sizeof(T)));
            SetLastError(ERROR_INVALID_DATA);
            return;
        }
        CurrentPadSet<T>() = reported;
        SetLastError(ERROR_SUCCESS);
    });
    return false;
}

stProfile CProfileAdaptor::GetCurrentProfile() {
    stProfile profile;
    DispatchConnectedForm(
        m_pParams, [&]<class T>(std::type_identity<T>) { ExtractProfile(CurrentPadSet<T>(), profile); });
    return profile;
}

bool CProfileAdaptor::RestorePadSetBeforeEdit() {
    DispatchConnectedForm(m_pParams, [&]<class T>(std::type_identity<T>) {
        T& current = CurrentPadSet<T>();
        const T edited = current;
        current = BackupPadSet<T>();
        // The speed bytes belong to the controller, not to the edit being undone.
        KeepDeviceBytes(current, edited);
    });
    return false;
}

void CProfileAdaptor::CopyDefaultProfile() {
    CScopeLog trace("CProfileAdaptor::CopyDefaultProfile");
}
