// A letter-scheme file comes from the program folder and may be anything:
// read whole, its zone count stays within the table, its texts are
// terminated, and written back and read again it is unchanged.
//   cmake -S . -B build-fuzz -G Ninja -DPLNR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
//   ninja -C build-fuzz fuzz_ltrfile
//   build-fuzz/fuzz/fuzz_ltrfile -max_len=9400 -max_total_time=300 corpus
// A crashing input becomes a case of tests/estimate/letterscheme_test.cpp.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "estimate/letterscheme.h"
#include "platform/testdrv.h"
#include "services/progdir.h"

namespace {

std::string folder()
{
    static std::string dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/fuzz_ltrfileXXXXXX";
        if (!mkdtemp(tmpl)) std::abort();
        dir = std::string(tmpl) + "/";
        set_programdir_to(dir.c_str());
        td_init();
        td_msgbox_autoanswer(1);
    }
    return dir;
}

std::string slurp(const std::string &path)
{
    std::string s;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return s;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string dir = folder();
    FILE *f = fopen((dir + "FUZZ.L80").c_str(), "wb");
    if (!f) std::abort();
    fwrite(data, 1, size, f);
    fclose(f);
    snprintf(ltr_name, sizeof ltr_name, "FUZZ");
    if (read_letterinfo()) {
        if (ltr_info.nzones < 0 || ltr_info.nzones > LTR_MAXZONES) std::abort();
        if (!memchr(ltr_info.desc, 0, sizeof ltr_info.desc)) std::abort();
        for (const LTRZONE &z : ltr_info.zones)
            if (!memchr(z.scheme, 0, sizeof z.scheme)) std::abort();
        if (ltr_panelcount() != (int)((size - LTRINFO_SIZE) / LTRPANEL_SIZE)) std::abort();
        if (!write_letterinfo()) std::abort();
        std::string once = slurp(dir + "FUZZ.L80");
        if (!read_letterinfo() || !write_letterinfo()) std::abort();
        if (slurp(dir + "FUZZ.L80") != once) std::abort();
    } else if (size >= LTRINFO_SIZE) {
        std::abort();
    }
    free_ltrpanels();
    td_msgbox_clear();
    return 0;
}
