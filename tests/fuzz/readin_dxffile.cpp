// libFuzzer target: any bytes as a DXF file, read in both modes.
//   cmake -S . -B build-fuzz -G Ninja -DPLNR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
//   ninja -C build-fuzz fuzz_readin_dxffile
//   mkdir corpus && cp tests/fixtures/dxf/*.dxf corpus/
//   UBSAN_OPTIONS=halt_on_error=1 build-fuzz/fuzz/fuzz_readin_dxffile \
//       -dict=tests/fuzz/readin_dxffile.dict -max_len=32768 -max_total_time=300 corpus
// A crashing input goes to tests/fixtures/dxf/regress/, read by the normal suite.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "import/dxf.h"
#include "import/opendlg.h"
#include "platform/testdrv.h"
#include "services/scale.h"
#include "services/settings.h"

static std::string path;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    td_msgbox_autoanswer(1);
    const char *dir = getenv("TMPDIR");
    path = std::string(dir ? dir : "/tmp") + "/fuzz_dxf_" + std::to_string(getpid()) + ".dxf";
    return 0;
}

static void check_finite(double v)
{
    if (!std::isfinite(v)) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) return 0;
    fwrite(data, 1, size, f);
    fclose(f);

    // The last byte picks the settings, so that every path is reachable.
    unsigned flags = size ? data[size - 1] : 0;
    dpsqr = (flags & 1) ? 12.5 : 100.0;
    import_scale = (flags & 2) ? 0.125 : 3.0;
    import_autoshape = 1;
    import_ignoreshape = (flags & 4) ? 1 : 0;
    import_ignoretext = (flags & 8) ? 1 : 0;
    int preview = (flags & 16) ? 1 : 0;

    int truncated = 0;
    readin_dxffile(path.c_str(), preview, &truncated);
    for (const DXFENT *e = dxf_list.head; e; e = e->next) {
        check_finite(e->x1);
        check_finite(e->y1);
        check_finite(e->x2);
        check_finite(e->y2);
        check_finite(e->angle1);
        check_finite(e->angle2);
    }
    for (const DXFOUTLINE *o = dxf_sections.head; o; o = o->next)
        for (int i = 0; i < o->count; i++) {
            check_finite(o->points[i].x);
            check_finite(o->points[i].y);
        }
    double b[4];
    if (calc_dxfextents(&b[0], &b[1], &b[2], &b[3]))
        for (double v : b) check_finite(v);
    free_dxflist();
    free_dxfsections();
    td_msgbox_clear();
    return 0;
}
