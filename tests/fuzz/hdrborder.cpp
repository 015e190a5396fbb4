// Title-header and border files come from disk and may be anything: the
// readers must keep their texts terminated, walk to an end, and write back
// what they read.
//   cmake -S . -B build-fuzz -G Ninja -DPLNR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
//   ninja -C build-fuzz fuzz_hdrborder
//   mkdir corpus && cp tests/fixtures/hdrborder/* corpus/
//   UBSAN_OPTIONS=halt_on_error=1 build-fuzz/fuzz/fuzz_hdrborder -max_len=4096 -max_total_time=300 corpus
// A crashing input becomes a fixture in tests/fixtures/hdrborder/, which
// tests/output/hdrborder_fuzzfinds_test.cpp runs through the same driver.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "tests/fuzz/hdrborder_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static std::string dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/fuzz_hdrborder.XXXXXX";
        if (!mkdtemp(tmpl)) abort();
        dir = tmpl;
        hdrborder_driver::setup(dir);
    }
    hdrborder_driver::run(data, size, dir);
    return 0;
}
