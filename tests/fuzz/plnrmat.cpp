// "PLNR.MAT" comes from disk and may be anything: decoding any bytes must
// keep the tables consistent, and what is kept must write and read back
// unchanged.
//   cmake -S . -B build-fuzz -G Ninja -DPLNR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
//   ninja -C build-fuzz fuzz_plnrmat
//   mkdir corpus && cp tests/fixtures/setuptables/*.mat corpus/
//   UBSAN_OPTIONS=halt_on_error=1 build-fuzz/fuzz/fuzz_plnrmat -max_len=4096 -max_total_time=300 corpus
// A crashing input becomes a fixture in tests/fixtures/setuptables/ and a
// case of the damaged-file test of tests/estimate/setuptables_file_test.cpp.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "estimate/setuptables_codec.h"

namespace {

template <typename T>
void check_names(const T *p)
{
    for (; p; p = p->next)
        if (std::memchr(p->name, 0, sizeof p->name) == nullptr) std::abort();
}

std::vector<unsigned char> image()
{
    std::vector<unsigned char> buf(plnrmat_size());
    plnrmat_encode(buf.data());
    return buf;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    free_plnrmat();
    PLNRMAT_READ res;
    plnrmat_decode(data, size, &res);
    check_names(userdefitem_list);
    check_names(edgetype_list);
    check_names(edgeprop_list);
    for (int k = 0; k < MATLIST_COUNT; k++) check_names(matdef_lists[k]);
    int nomemory = 0;
    plnrmat_add_defaults(&nomemory);
    if (!edgetype_list || !edgeprop_list) std::abort();

    std::vector<unsigned char> first = image();
    free_plnrmat();
    plnrmat_decode(first.data(), first.size(), &res);
    if (res.damaged) std::abort();
    if (image() != first) std::abort();
    free_plnrmat();
    return 0;
}
