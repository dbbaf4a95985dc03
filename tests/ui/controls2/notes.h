#pragma once
// What a control sent: every notification of a paint manager as type, sender name and parameters.
#include <skinkit/notify.h>
#include <skinkit/paint_manager.h>

#include <string>
#include <vector>

namespace controls2 {

struct Note {
    std::wstring type;
    std::wstring sender;
    WPARAM wParam;
    LPARAM lParam;
};

class Notes : public DuiLib::INotifyUI {
public:
    explicit Notes(DuiLib::CPaintManagerUI& pm) : m_pm(pm) { pm.AddNotifier(this); }
    ~Notes() override { m_pm.RemoveNotifier(this); }
    void Notify(DuiLib::TNotifyUI& msg) override {
        sent.push_back(Note{std::wstring(msg.sType.GetData()),
                            msg.pSender ? std::wstring(msg.pSender->GetName().GetData()) : L"", msg.wParam,
                            msg.lParam});
    }
    // The types sent, in order.
    std::vector<std::wstring> Types() const {
        std::vector<std::wstring> types;
        for (const Note& n : sent)
            types.push_back(n.type);
        return types;
    }

    std::vector<Note> sent;

private:
    DuiLib::CPaintManagerUI& m_pm;
};

inline DuiLib::TEventUI MouseEvent(int type, int x, int y) {
    DuiLib::TEventUI event;
    event.Type = type;
    event.ptMouse = POINT{x, y};
    return event;
}

} // namespace controls2
