#pragma once
// Waiting on the window's own thread for a worker that may be sending to that window.
#include <windows.h>

// Waits until the object is signalled (a thread handle: the thread ended), handling the messages other
// threads send to the calling thread meanwhile, so that a worker blocked in SendMessage to this
// thread's windows can finish. A null handle returns at once.
void WaitHandlingSentMessages(HANDLE object);
