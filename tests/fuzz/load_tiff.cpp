#include "import/tiff.h"
#include "tests/fuzz/planimage_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_setup();
    PLANIMAGE plan{};
    int r = load_tiff(fuzz_file(data, size).c_str(), &plan);
    // one message on failure, none on success
    if ((r == 1) != td_msgbox_log().empty() || (r != 1 && td_msgbox_log().size() != 1)) __builtin_trap();
    free_plantiles(&plan);
    return 0;
}
