#pragma once
// Nesting of dispatch on the user-interface thread. While any scope is open, controls removed from
// their containers are only detached; they are deleted when the outermost scope closes, so a handler
// can remove the row whose button sent the notification it is handling.
namespace DuiLib {

class CControlUI;

class CDispatchScope {
public:
    CDispatchScope();
    ~CDispatchScope();
    CDispatchScope(const CDispatchScope&) = delete;
    CDispatchScope& operator=(const CDispatchScope&) = delete;

    static int Depth();
    // Deletes `control` now at depth 0, else when the depth returns to 0.
    static void DeleteControl(CControlUI* control);
};

} // namespace DuiLib
