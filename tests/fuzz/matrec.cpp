// "MATERIAL.M80" comes from disk and may be anything: any record decodes to
// counts in range and terminated texts, and what is kept encodes and
// decodes back unchanged.
//   cmake -S . -B build-fuzz -G Ninja -DPLNR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
//   ninja -C build-fuzz fuzz_matrec
//   UBSAN_OPTIONS=halt_on_error=1 build-fuzz/fuzz/fuzz_matrec -max_len=4848 -max_total_time=300 corpus
// A crashing input becomes a fixture in tests/fixtures/materials/ and a case
// of tests/estimate/matfile_test.cpp.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "estimate/matfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    unsigned char bytes[MATREC_SIZE] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    MATREC rec;
    decode_matrec(bytes, &rec);
    if (rec.count < 0 || rec.count > MAT_ENTRIES) std::abort();
    if (!std::memchr(rec.name, 0, sizeof rec.name)) std::abort();
    for (const MATENTRY &e : rec.entry)
        if (!std::memchr(e.name, 0, sizeof e.name) || !std::memchr(e.desc, 0, sizeof e.desc)) std::abort();
    unsigned char again[MATREC_SIZE], third[MATREC_SIZE];
    encode_matrec(&rec, again);
    MATREC back;
    decode_matrec(again, &back);
    encode_matrec(&back, third);
    if (std::memcmp(again, third, sizeof again) != 0) std::abort();
    return 0;
}
