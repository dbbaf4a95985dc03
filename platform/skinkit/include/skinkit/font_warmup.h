#pragma once
// Fontconfig's configuration and the first font faces cost several milliseconds on a process's first
// text. StartFontWarmUp() does that work on a thread of its own while the caller goes on (opening the
// display, building the skin); the first text layout waits for it, and so does the kit's unloading.
namespace skinkit {

// Starts the warm-up once; later calls do nothing.
void StartFontWarmUp();
// Waits until the warm-up (if one was started) has finished.
void FinishFontWarmUp();

} // namespace skinkit
