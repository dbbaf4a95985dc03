#pragma once
// Process start-up and shut-down of the drawing layer, counted by token.
#include "gdiplus/types.h"

namespace Gdiplus {

typedef void (*DebugEventProc)(INT level, CHAR* message);

struct GdiplusStartupInput {
    GdiplusStartupInput(DebugEventProc debugEventCallback = nullptr, BOOL suppressBackgroundThread = FALSE,
                        BOOL suppressExternalCodecs = FALSE)
        : GdiplusVersion(1), DebugEventCallback(debugEventCallback),
          SuppressBackgroundThread(suppressBackgroundThread), SuppressExternalCodecs(suppressExternalCodecs) {
    }

    UINT32 GdiplusVersion;
    DebugEventProc DebugEventCallback; // never called: this layer reports through Status only
    BOOL SuppressBackgroundThread;     // there is no background thread; either value works
    BOOL SuppressExternalCodecs;       // there are no codecs; either value works
};

// Nothing is ever returned through it, so callers pass null.
struct GdiplusStartupOutput;

// Ok and a fresh non-zero token; InvalidParameter for a null token or input, or a non-null output;
// UnsupportedGdiplusVersion for any version but 1. Every successful start-up is ended by one
// GdiplusShutdown with its token.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
// Ends the start-up of `token`; an unknown or already ended token is ignored.
void GdiplusShutdown(ULONG_PTR token);

} // namespace Gdiplus
