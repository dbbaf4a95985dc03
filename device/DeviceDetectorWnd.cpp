#include "DeviceDetectorWnd.h"

#include <afxwin.h>

#include "Log.h"
#include "models/SentMessageWait.h"

namespace {

const wchar_t kClassName[] = L"DEVICE_DETECTOR_WND";
const wchar_t kWindowName[] = L"DEVICE_CHANGE_DETECTOR_FORM";

} // namespace

CDeviceDetectorWnd::CDeviceDetectorWnd() : m_hReady(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CDeviceDetectorWnd::~CDeviceDetectorWnd() {
    Shutdown();
    CloseHandle(m_hReady);
}

void CDeviceDetectorWnd::WaitReady() {
    if (!m_hThread) return;
    HANDLE waits[] = {m_hReady, m_hThread};
    WaitForMultipleObjects(2, waits, FALSE, INFINITE);
}

void CDeviceDetectorWnd::Shutdown() {
    m_bExit = true;
    // Joined already (Stop would only pause).
    if (!m_hThread) return;
    // A thread just started may not have its window yet: wait until it has one or has ended, so that
    // the close below reaches it.
    WaitReady();
    if (HDEVNOTIFY notify = m_hDevNotify.exchange(nullptr)) UnregisterDeviceNotification(notify);
    if (HWND hWnd = m_hWnd.load()) SendMessageW(hWnd, WM_CLOSE, 0, 0);
    // A handler already under way may be sending to this thread (the manager's messages go to the
    // window of the thread that made it): run those sends while waiting, or each thread would wait
    // for the other.
    WaitHandlingSentMessages(m_hThread);
    Stop(INFINITE);
}

void CDeviceDetectorWnd::LoopProcess() {
    CScopeLog trace("CDeviceDetectorWnd::LoopProcess");
    struct ReadyOnExit {
        HANDLE event;
        ~ReadyOnExit() { SetEvent(event); }
    } ready{m_hReady};

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    // A second manager of the process finds the class of the first one registered.
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        LogPrintfA("RegisterClassExW failed, error(%d)", GetLastError());
        return;
    }
    HWND hWnd = CreateWindowExW(0, kClassName, kWindowName, WS_OVERLAPPED, 10, 10, 10, 10, nullptr, nullptr,
                                AfxGetInstanceHandle(), nullptr);
    if (!hWnd) {
        LogPrintfA("CreateWindowExW failed, error(%d)", GetLastError());
        return;
    }
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(hWnd, SW_HIDE);
    m_hWnd = hWnd;

    if (!m_bExit) {
        DEV_BROADCAST_DEVICEINTERFACE_W filter{};
        filter.dbcc_size = sizeof filter;
        filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        filter.dbcc_classguid = GUID_DEVINTERFACE_USB_DEVICE;
        m_hDevNotify = RegisterDeviceNotificationW(hWnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
        if (!m_hDevNotify) LogPrintfA("RegisterDeviceNotificationW failed, error(%d)", GetLastError());
    }
    SetEvent(m_hReady);
    if (m_startupTask && !m_bExit) m_startupTask();

    MSG msg;
    while (!m_bExit) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (HDEVNOTIFY notify = m_hDevNotify.exchange(nullptr)) UnregisterDeviceNotification(notify);
    m_hWnd = nullptr;
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
    DestroyWindow(hWnd);
}

LRESULT CALLBACK CDeviceDetectorWnd::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOVE:
    case WM_PAINT:
    case WM_SETCURSOR:
    case WM_NCHITTEST:
    case WM_NCMOUSEMOVE:
    case WM_TIMER:
    case WM_MOUSEMOVE:
    case WM_MOVING:
        return DefWindowProcW(hWnd, message, wParam, lParam);
    default:
        break;
    }
    auto* detector = reinterpret_cast<CDeviceDetectorWnd*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (!detector) return DefWindowProcW(hWnd, message, wParam, lParam);
    switch (message) {
    case WM_DESTROY:
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    case WM_DEVICECHANGE:
        // Nothing new starts once the thread is asked to end.
        if (detector->m_pEventHandler && !detector->m_bExit)
            detector->m_pEventHandler->OnDeviceChangeHandler(UINT(wParam), reinterpret_cast<void*>(lParam));
        return 0;
    default:
        return DefWindowProcW(hWnd, message, wParam, lParam);
    }
}
