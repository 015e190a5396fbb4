/*
 * Loads arbitrary bytes as a TIFF file, where 1 means success: memory is then checked against the
 * input size, and the tiles are freed whatever the result.
 */
#include "import/tiff.h"
#include "tests/fuzz/planimage_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_setup();
    PLANIMAGE plan{};
    size_t before = plan_mem_now();
    plan_mem_reset_peak();
    int r = load_tiff(fuzz_file(data, size).c_str(), &plan);
    if (r == 1 && !fuzz_bounded(plan, size, before)) __builtin_trap();
    // one message on failure, none on success
    if ((r == 1) != td_msgbox_log().empty() || (r != 1 && td_msgbox_log().size() != 1)) __builtin_trap();
    free_plantiles(&plan);
    return 0;
}
