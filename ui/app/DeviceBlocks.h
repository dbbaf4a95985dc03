#pragma once
// The blocks the device library attaches to the messages it posts belong to the main window: its pages
// only read them, and the window gives each back to the library once, after every page has seen it.
#include <windows.h>

using DeviceBlockReleaser = void (*)(void* block);

// The library's free export; null (the default) leaves blocks alone. Returns the previous one.
DeviceBlockReleaser SetDeviceBlockReleaser(DeviceBlockReleaser releaser);

// The block a device message carries (wParam, or lParam for the key record), or null for any other
// message.
void* DeviceMessageBlock(UINT uMsg, WPARAM wParam, LPARAM lParam);

// Gives the message's block back to the library; nothing for other messages.
void ReleaseDeviceBlock(UINT uMsg, WPARAM wParam, LPARAM lParam);

// Gives back the blocks of the device messages still queued for a window being destroyed, which would
// otherwise go with the queue.
void ReleaseQueuedDeviceBlocks(HWND hWnd);
