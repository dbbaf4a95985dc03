#include "win32/heap.h"

#include <cstdlib>
#include <cstring>

#include "win32/errors.h"

namespace {
// Every block carries its size in front of the data so that GlobalSize can answer.
struct alignas(std::max_align_t) Header {
    SIZE_T size;
};

void* Allocate(SIZE_T bytes, bool zero) {
    auto* h = static_cast<Header*>(zero ? std::calloc(1, sizeof(Header) + bytes) : std::malloc(sizeof(Header) + bytes));
    if (!h) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    h->size = bytes;
    return h + 1;
}

void Release(void* block) {
    if (block) std::free(static_cast<Header*>(block) - 1);
}
} // namespace

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) { return Allocate(bytes, flags & LMEM_ZEROINIT); }
HLOCAL LocalFree(HLOCAL block) {
    Release(block);
    return nullptr;
}
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) { return Allocate(bytes, flags & GMEM_ZEROINIT); }
HGLOBAL GlobalFree(HGLOBAL block) {
    Release(block);
    return nullptr;
}
LPVOID GlobalLock(HGLOBAL block) { return block; }
BOOL GlobalUnlock(HGLOBAL) { return FALSE; }
SIZE_T GlobalSize(HGLOBAL block) { return block ? (static_cast<Header*>(block) - 1)->size : 0; }

HANDLE GetProcessHeap() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x7FFF0000)); }
LPVOID HeapAlloc(HANDLE, DWORD flags, SIZE_T bytes) { return Allocate(bytes, flags & HEAP_ZERO_MEMORY); }
BOOL HeapFree(HANDLE, DWORD, LPVOID block) {
    Release(block);
    return TRUE;
}
