// "MATERIAL.TXT" is edited by hand and may hold anything: reading any bytes
// must stay inside the records, end, and keep every text terminated.
//   cmake -S . -B build-fuzz -G Ninja -DPLNR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
//   ninja -C build-fuzz fuzz_materials_txt
//   mkdir corpus && cp tests/fixtures/materials/*.TXT corpus/
//   UBSAN_OPTIONS=halt_on_error=1 build-fuzz/fuzz/fuzz_materials_txt -max_len=20000 -max_total_time=300 corpus
// A crashing input becomes a fixture in tests/fixtures/materials/ and a case
// of tests/estimate/matimport_test.cpp.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "estimate/materials.h"
#include "platform/testdrv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int once = (td_init(), td_msgbox_autoanswer(1), 0);
    (void)once;
    FILE *f = size ? fmemopen((void *)data, size, "rb") : tmpfile();
    if (!f) return 0;
    IMPMAT *list = read_importlist(f);
    fclose(f);
    for (IMPMAT *m = list; m; m = m->next) {
        const MATREC &r = m->rec;
        if (r.count < 0 || r.count > MAT_ENTRIES) std::abort();
        if (m->incomplete && r.count != MAT_ENTRIES) std::abort();
        if (!std::memchr(r.name, 0, sizeof r.name)) std::abort();
        if (r.subtype != 'T' && r.subtype != 'F') std::abort();
        for (int i = 0; i < r.count; i++)
            if (!std::memchr(r.entry[i].name, 0, sizeof r.entry[i].name) ||
                !std::memchr(r.entry[i].desc, 0, sizeof r.entry[i].desc))
                std::abort();
    }
    free_importlist(&list);
    td_msgbox_clear();
    return 0;
}
