#pragma once
// What every page of the advanced editor shares. A page owns no control: it finds the window's
// controls by name on each call, through the group-first look-up (the skin holds one stick area per
// protocol with the same names, so nothing found may outlive a plug), writes edits back through the
// profile adaptor and shows key bindings as custom attributes of a control.
#include <skinkit/control.h>
#include <skinkit/notify_pump.h>

#include <functional>
#include <string>
#include <vector>

#include "core/PageBase.h"
#include "profile/Profile.h"

class CAdvancedPage : public CPageBase {
public:
    CAdvancedPage();
    ~CAdvancedPage() override;
    CAdvancedPage(const CAdvancedPage&) = delete;
    CAdvancedPage& operator=(const CAdvancedPage&) = delete;

    // ---- look-ups by name; each does nothing (false, null, empty text) when the control is missing,
    //      and a miss is noted for the skin checks. A page whose controls sit in one container of
    //      several with the same names looks inside that container.
    virtual DuiLib::CControlUI* FindPageControl(const std::wstring& name);
    template <class T> T* FindPageControlAs(const std::wstring& name) {
        return dynamic_cast<T*>(FindPageControl(name));
    }
    void SetControlVisible(const std::wstring& name, bool visible);
    bool IsControlVisible(const std::wstring& name);
    void SetControlFocus(const std::wstring& name);
    // As shown, not a language id.
    void SetControlText(const std::wstring& name, const std::wstring& text);
    std::wstring GetControlText(const std::wstring& name);
    void SetControlToolTip(const std::wstring& name, const std::wstring& text);
    // Custom: replaces the custom attribute (empty text leaves it absent); otherwise through the
    // control's attribute parser.
    void SetControlAttribute(const std::wstring& name, const std::wstring& attribute, const std::wstring& value,
                             bool custom);
    std::wstring GetControlCustomAttribute(const std::wstring& name, const std::wstring& attribute);
    // The custom attribute read as a decimal integer; 0 when absent.
    int GetControlCustomInt(const std::wstring& name, const std::wstring& attribute);
    void RemoveControlCustomAttribute(const std::wstring& name, const std::wstring& attribute);
    void UnselectCheckBox(const std::wstring& name);

    // ---- binding attributes ("bTurbo", "iDefaultKey", "KeyType", "KeyIndexs", "Keys") with the
    //      control's text, tooltip and turbo picture.
    void SetControlKeymap(const std::wstring& name, int nKey, int nMapType, std::vector<int> keys, bool bTurbo);
    // Leaves every out-value as it is when the control is missing, the list when it holds no codes.
    void GetControlKeymap(const std::wstring& name, int& nKey, int& nMapType, std::vector<int>& keys, bool& bTurbo);

protected:
    static bool SenderIs(const DuiLib::TNotifyUI& msg, const std::wstring& name);
    // One line for a notification under the handler's trace name, with or without its wParam.
    static void LogNotifyAs(const std::string& trace, const DuiLib::TNotifyUI& msg, bool withWParam);
    // The profile of a controller's report of protocol 0x36 or 0x37 that is the latest the pages asked
    // for; false for any other report. `className` names the loader's trace.
    bool TakeReportedProfile(const std::string& className, WPARAM wParam, LPARAM lParam, stProfile& profile);
    // The binding attributes and the turbo picture of a control; the key names joined with "+".
    std::wstring WriteKeymapAttributes(const std::wstring& name, int nKey, int nMapType, const std::vector<int>& keys,
                                       bool bTurbo);
    // A copy of the current profile, changed by `edit`, applied to the controller; with `readBack`
    // the controller is asked for its report, which refills every page.
    static void WriteBack(const std::function<void(stProfile&)>& edit, bool readBack);
    // Whether the report of this message is the latest one asked for: a report asked for before a
    // later write shows the controller as it was before that write. The window has the adaptor judge
    // each report once, before any page sees it.
    bool IsCurrentReport();
    // Asks the controller for its report, counted as every read-back is, so that a write made before
    // the answer arrives is not reverted by it.
    static void AskForReport();
    // A plug starts afresh: what the last controller left unanswered never comes.
    static void ForgetOutstandingReports();
    // A profile report (wParam the reply block, the protocol code in lParam's low byte): logs its
    // sensor key bytes and, for protocol 0x36 or 0x37 and the latest report, decodes it into `profile`
    // and makes its image the adaptor's current one. False when there is nothing to fill.
    bool LoadReportedProfile(WPARAM wParam, LPARAM lParam, const std::string& className, stProfile& profile);

    // The log line of a notification that a handler only records, under the handler's "Class::Method".
    static void LogNotification(const std::string& handler, const DuiLib::TNotifyUI& msg);
    // A language text; a format with (minimum, maximum) filled in.
    static std::wstring LanguageText(const wchar_t* id);
    static std::wstring RangeText(const wchar_t* id, int minimum, int maximum);
    // The information toast of a range text, modal, on the main window.
    void ShowRangeToast(const wchar_t* id, int minimum, int maximum);

    // Test mode is on while any capture of any page runs.
    static void BeginCaptureTestMode();
    static void EndCaptureTestMode();
};

namespace advanced {
// A plug's device (lParam) into the application record, when there is one.
void RecordPluggedDevice(LPARAM lParam);
// The text is an optional sign and ASCII digits, after trimming white space.
bool ParseInteger(const std::wstring& text, int& value);
std::wstring Trim(const std::wstring& text);
// A custom attribute's text read as a base-10 integer: sign and digits up to the first other
// character; absent or empty is 0.
int ReadInt(const std::wstring& text);
} // namespace advanced
