#pragma once
// Windows, thread queues and the desktop state shared by the window, message, timer and input areas.
//
// One lock for the whole layer: every queue, window, timer, hook and hot key lives under WaitMutex(),
// like the state of events, threads and mutexes. Whoever changes a queue calls WakeLocked(queue), which
// wakes the threads sleeping on that queue's list and, on a thread with a display host, the host.
// A thread waiting for messages therefore sleeps on its own queue's list (and, in
// MsgWaitForMultipleObjectsEx, on those of the kernel objects), or in its host's Pump, and on every
// wake-up re-checks all it may return: sent messages, posts, input, the quit flag, paint, due timers
// and the kernel objects. A sender sleeps on its own queue, which the call's end wakes. Changes many
// waits look at (a window or a queue going away) wake every sleeping thread. Window procedures, hooks
// and host calls always run with the lock released.
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "handles.h"
#include "win32/handles.h"
#include "win32/input.h"
#include "win32/window.h"

namespace platform::win32::detail {

using platform::win32::WindowHost;
using Lock = std::unique_lock<std::mutex>;
using Clock = std::chrono::steady_clock;
using Deadline = std::optional<Clock::time_point>;

constexpr size_t kPostedLimit = 10000;

struct WindowClass {
    std::wstring name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
};

// A message sent from another thread (or a call queued to run on the owner thread).
struct SentCall {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Runs instead of a window procedure: hook calls and host calls.
    std::function<LRESULT()> custom;
    enum class State { Queued, Running, Done } state = State::Queued;
    LRESULT result = 0;
    // The queue of the thread waiting for the call's end; none when nobody waits.
    std::weak_ptr<struct ThreadQueue> sender;
};

// A key message waiting in a thread's input queue.
struct InputEntry {
    MSG msg{};
    BYTE specificVk = 0; // VK_LSHIFT … for modifiers, else the message's key
    bool injected = false;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;
    ULONGLONG due = 0;
    TIMERPROC proc = nullptr;
};

struct ThreadQueue : std::enable_shared_from_this<ThreadQueue> {
    DWORD threadId = 0;
    bool alive = true;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentCall>> sent;
    std::deque<InputEntry> input;
    bool quit = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    UINT_PTR nextThreadTimer = 1;
    DWORD changed = 0; // QS_ bits that arrived since the last retrieval
    HWND focus = nullptr;
    HWND active = nullptr;
    WindowHost* host = nullptr;
    int runningSends = 0; // sends of other threads being handled now
    WaitList waiters;     // the threads sleeping until this queue changes
};

struct Window {
    enum class State { Alive, Destroying };
    HWND handle = nullptr;
    std::shared_ptr<const WindowClass> cls;
    std::wstring title;
    DWORD style = 0; // WS_VISIBLE, WS_DISABLED, WS_MINIMIZE and WS_MAXIMIZE are the state itself
    DWORD exStyle = 0;
    HWND parent = nullptr; // WS_CHILD windows
    HWND owner = nullptr;  // owned top-level windows
    WNDPROC proc = nullptr;
    LONG_PTR userData = 0;
    LONG_PTR id = 0;
    HINSTANCE instance = nullptr;
    std::shared_ptr<ThreadQueue> queue;
    RECT rect{};        // screen coordinates; a child's are its parent's client coordinates
    RECT restoreRect{}; // the rectangle before maximising
    bool messageOnly = false;
    bool shownOnce = false;
    bool hasUpdate = false;
    RECT update{};
    std::set<UINT> remoteAllowed;
    bool published = false;
    State state = State::Alive;
};

// Process-wide input state of the desktop.
struct Desktop {
    HWND foreground = nullptr;
    POINT cursor{};
    BYTE asyncKeys[256]{}; // 0x80 down, 0x01 toggled
};
Desktop& DesktopLocked();

// ---- queues (queue.cpp)
// The calling thread's queue, made on first use; call without the lock.
std::shared_ptr<ThreadQueue> CurrentQueue();
std::shared_ptr<ThreadQueue> QueueOfThreadLocked(DWORD threadId);
std::vector<std::shared_ptr<ThreadQueue>> QueuesLocked();
void WakeLocked(ThreadQueue& queue, DWORD bits);
// Waits on the calling thread's own queue (and the objects) until woken or the deadline. A host's pump
// is bounded by `hostCap` where it must also see kernel objects, whose signals never reach the host.
void WaitLocked(Lock& lock, ThreadQueue& queue, Deadline deadline, DWORD hostCap = INFINITE,
                const std::vector<std::shared_ptr<Waitable>>& objects = {});
// A due time on the layer's tick source as a point of the steady clock.
Clock::time_point DeadlineFromTicks(ULONGLONG due);

// ---- the window table (window_table.cpp)
HWND InsertWindowLocked(const std::shared_ptr<Window>& window);
// A window that exists (being destroyed included); null otherwise.
std::shared_ptr<Window> WindowLocked(HWND hwnd);
void EraseWindowLocked(HWND hwnd);
// Every window, oldest first.
std::vector<std::shared_ptr<Window>> WindowsLocked();
HWND NewRemoteHandleLocked();
bool IsRemoteHandle(HWND hwnd);
std::shared_ptr<Window> RootLocked(const std::shared_ptr<Window>& window);
bool IsDescendantLocked(HWND hwnd, HWND ancestor);
bool IsVisibleLocked(const Window& window);
bool AcceptsInputLocked(const Window& window);
bool SameClassName(const std::wstring& a, LPCWSTR b);

// ---- classes (window_class.cpp)
std::shared_ptr<const WindowClass> FindClassLocked(LPCWSTR nameOrAtom);

// ---- sends (message_send.cpp)
void RunSentLocked(Lock& lock, ThreadQueue& queue);
enum class SendOutcome { Done, Abandoned, TimedOut };
// Queues `call` to `target` and waits until it ran, running the caller's own incoming sends meanwhile.
// A call not yet started is withdrawn when `gone()` turns true, the target thread ends or the deadline
// passes; a started call is waited for unless `abandonRunning` (its data must not live on the stack).
SendOutcome SendAndWaitLocked(Lock& lock, ThreadQueue& self, ThreadQueue& target,
                              const std::shared_ptr<SentCall>& call, const std::function<bool()>& gone,
                              Deadline deadline, bool abandonRunning = false);
// Same thread: calls the procedure at once. Another thread: queued there, not waited for.
void NotifyWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Runs `action` with the host of `queue`'s thread on that thread (at once when it is the caller's).
void HostCall(const std::shared_ptr<ThreadQueue>& queue, std::function<void(WindowHost&)> action);

// ---- posts (message_post.cpp); both return 0 or the error code
DWORD PostToWindowLocked(Window& window, UINT msg, WPARAM wParam, LPARAM lParam, DWORD bits = QS_POSTMESSAGE);
DWORD PostToQueueLocked(ThreadQueue& queue, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                        DWORD bits = QS_POSTMESSAGE);
MSG MakeMessageLocked(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- destruction (window_destroy.cpp)
// The end of a destruction once its messages ran: the window leaves the table with its timers, queued
// messages, hot keys, focus and foreground, its published name and its native surface.
void FinishDestroy(const std::shared_ptr<Window>& window);
void DestroyThreadWindows(const std::shared_ptr<ThreadQueue>& queue, bool quiet);

// ---- activation and focus (window_activate.cpp)
void ActivateWindow(HWND hwnd, bool raise);
// `hwnd` stops being the foreground window: its owner takes over when `toOwner` and it can.
void LoseForeground(HWND hwnd, bool toOwner);

// ---- timers (timer.cpp)
struct MessageFilter {
    HWND hwnd = nullptr;
    bool threadOnly = false; // the filter (HWND)-1: thread messages only
    UINT min = 0;
    UINT max = 0;
    bool Accepts(UINT msg) const { return (min == 0 && max == 0) || (msg >= min && msg <= max); }
};
bool MatchesWindowLocked(const MessageFilter& filter, HWND hwnd);
bool TakeDueTimerLocked(ThreadQueue& queue, const MessageFilter& filter, bool remove, MSG* out);
Deadline NextTimerLocked(const ThreadQueue& queue, const MessageFilter& filter);
void RemoveWindowTimersLocked(ThreadQueue& queue, HWND hwnd);
TIMERPROC TimerProcLocked(const ThreadQueue& queue, HWND hwnd, UINT_PTR id);

// ---- hooks and hot keys (hook.cpp, input_hotkey.cpp)
void RemoveThreadHooksLocked(const ThreadQueue& queue);
LRESULT CallKeyboardHooks(WPARAM msg, const KBDLLHOOKSTRUCT& data);
void RemoveWindowHotKeysLocked(HWND hwnd);
void RemoveThreadHotKeysLocked(const ThreadQueue& queue);
// Posts WM_HOTKEY when a registration matches; true when the key-down belongs to a hot key.
bool MatchHotKeyLocked(BYTE genericVk, BYTE specificVk, UINT modifiers, bool repeat);

// ---- keys (input_keys.cpp, input_keymap.cpp)
// Records a key message the calling thread retrieved: its key state and TranslateMessage's marker.
void NoteRetrievedKey(const InputEntry& entry);
// Whether `msg` is the key message the calling thread retrieved last and it was synthesised.
bool IsInjectedKeyMessage(const MSG& msg);
// The calling thread's state of `vk` (0x80 down, 0x01 toggled).
BYTE ThreadKeyState(BYTE vk);
WORD ScanCodeOf(BYTE vk);
// The US layout's character for `vk` (letters: upper case when `shift`); 0 when it has none.
wchar_t CharacterOf(BYTE vk, bool shift);

// ---- published message-only windows (remote_window.cpp)
void PublishWindow(HWND hwnd, const std::wstring& className, const std::wstring& title);
void UnpublishWindow(HWND hwnd);
HWND FindRemoteWindow(const std::wstring& className, const std::wstring& title);
BOOL PostRemoteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
bool RemoteWindowExists(HWND hwnd);

} // namespace platform::win32::detail
