#include "models/SentMessageWait.h"

void WaitHandlingSentMessages(HANDLE object) {
    if (!object) return;
    // Each wake for a sent message has already run it inside the wait; only the object ends the loop.
    while (MsgWaitForMultipleObjects(1, &object, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
    }
}
