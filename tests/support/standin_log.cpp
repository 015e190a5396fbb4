#include "tests/support/standin_log.h"

namespace {
// Enough for one start-up and shut-down; older calls fall off the front.
const int KEEP = 256;
const char *names[KEEP];
int first, count;
}  // namespace

void standin_called(const char *name)
{
    if (count == KEEP) {
        first = (first + 1) % KEEP;
        count--;
    }
    names[(first + count) % KEEP] = name;
    count++;
}

int standin_count() { return count; }

const char *standin_name(int i) { return i >= 0 && i < count ? names[(first + i) % KEEP] : ""; }

void standin_clear() { first = count = 0; }
