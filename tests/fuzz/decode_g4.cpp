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
    FAXBUFFER buf(im.width, im.height);
    std::vector<int32_t> ref((size_t)im.width + 3), code((size_t)im.width + 3);
    FAXSTATE st;
    fax_init(&st, FAXBUFFER::rowat, &buf, im.width, im.height, im.paint, ref.data(), code.data());
    size_t piece = 1 + im.size % 97;
    for (size_t i = 0; i < im.size; i += piece)
        if (decode_g4_strip(im.data + i, piece < im.size - i ? piece : im.size - i, &st) != FAX_OK) break;
    return 0;
}
