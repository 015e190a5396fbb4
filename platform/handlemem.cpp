// The records behind window and menu handles: one page each in a reserved
// range, at the page of the record's serial.
#include "platform/handlemem.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <unordered_set>

#if defined(__SANITIZE_ADDRESS__)
#define PL_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PL_LSAN 1
#endif
#endif
#ifdef PL_LSAN
// Records point to heap memory the leak checker must see as reachable.
#include <sanitizer/lsan_interface.h>
#endif

namespace {

const uint64_t MOST_SERIALS = uint64_t(1) << 24, FEWEST_SERIALS = uint64_t(1) << 12;

struct RANGE {
    uintptr_t base = 0;
    size_t page = 0;
    uint64_t serials = 0;
    uint64_t next = 1;  // serial 0 is never used: no handle is the range's start
    std::unordered_set<uintptr_t> live;
};

RANGE &range()
{
    static RANGE r = [] {
        RANGE r;
        r.page = (size_t)sysconf(_SC_PAGESIZE);
        // Addresses only: nothing is committed until a record is made. A
        // process held to less address space gets a smaller range, whose
        // handles only come round again sooner.
        for (uint64_t n = MOST_SERIALS; n >= FEWEST_SERIALS && !r.base; n /= 2) {
            void *p = mmap(nullptr, (size_t)n * r.page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (p == MAP_FAILED) continue;
            r.base = (uintptr_t)p;
            r.serials = n;
        }
        return r;
    }();
    return r;
}

}  // namespace

void *pl_handle_new(size_t size)
{
    RANGE &r = range();
    if (!r.base || size > r.page || r.live.size() >= r.serials - 1) return nullptr;
    uintptr_t at;
    do {
        uint64_t serial = r.next++ % r.serials;
        if (serial == 0) serial = r.next++ % r.serials;
        at = r.base + (uintptr_t)(serial * r.page);
    } while (r.live.count(at));
    if (mprotect((void *)at, r.page, PROT_READ | PROT_WRITE) != 0) return nullptr;
    r.live.insert(at);
#ifdef PL_LSAN
    __lsan_register_root_region((void *)at, r.page);
#endif
    return (void *)at;
}

void pl_handle_delete(void *rec)
{
    RANGE &r = range();
    uintptr_t at = (uintptr_t)rec;
    if (!r.live.erase(at)) return;
#ifdef PL_LSAN
    __lsan_unregister_root_region(rec, r.page);
#endif
    // The page's memory goes back and its addresses stay reserved.
    madvise(rec, r.page, MADV_DONTNEED);
    mprotect(rec, r.page, PROT_NONE);
}

bool pl_handle_live(const void *h)
{
    const RANGE &r = range();
    return h && r.live.count((uintptr_t)h);
}

size_t pl_handle_count() { return range().live.size(); }
