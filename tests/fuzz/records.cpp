// Fuzzes the store's readers (see records_driver.h for the input's form).
#include <cstdlib>

#include "tests/fuzz/records_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static std::string pdir;
    if (pdir.empty()) {
        char tmpl[] = "/tmp/plnr-fuzz-records-XXXXXX";
        if (!mkdtemp(tmpl)) abort();
        pdir = records_driver::setup(tmpl);
    }
    records_driver::run(data, size, pdir);
    return 0;
}
