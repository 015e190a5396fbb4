/*
 * Loads arbitrary bytes as a CALS file: a result of 0 must keep memory bounded, and exactly one
 * message is due on -1, none otherwise.
 */
#include "import/cals.h"
#include "tests/fuzz/planimage_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_setup();
    PLANIMAGE plan{};
    size_t before = plan_mem_now();
    plan_mem_reset_peak();
    int r = load_cals(fuzz_file(data, size).c_str(), &plan);
    if (r == 0 && !fuzz_bounded(plan, size, before)) __builtin_trap();
    size_t msgs = td_msgbox_log().size();
    if ((r == -1 && msgs != 1) || (r != -1 && msgs != 0)) __builtin_trap();
    free_plantiles(&plan);
    return 0;
}
