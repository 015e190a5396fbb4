#include <vector>

#include "import/planimage.h"
#include "tests/fuzz/planimage_driver.h"

// Width, rows and paint rule from the first bytes; the data is fed as one
// block in pieces whose sizes come from the data, so that the walk is
// carried across calls.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_setup();
    FUZZIMAGE im;
    if (!fuzz_image(data, size, &im)) return 0;
    std::vector<uint8_t> buf(plan_rowbytes(im.width) * (size_t)im.height, 0xFF);
    std::vector<int16_t> ref((size_t)im.width + 3), code((size_t)im.width + 3);
    FAXSTATE st;
    fax_init(&st, buf.data(), im.width, im.height, im.paint, ref.data(), code.data());
    if (im.paint == 2) st.initrows = 0;  // also the whitening on the way
    size_t piece = 1 + im.size % 97;
    for (size_t i = 0; i < im.size; i += piece)
        if (decode_g4_strip(im.data + i, piece < im.size - i ? piece : im.size - i, &st) != FAX_OK) break;
    fax_fillwhite(&st);
    return 0;
}
