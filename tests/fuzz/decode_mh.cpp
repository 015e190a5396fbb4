#include <vector>

#include "import/planimage.h"
#include "tests/fuzz/planimage_driver.h"

// Width, rows and paint rule from the first bytes; the data is cut into
// strips at every 0xFF 0x00 pair so that rows continue across calls.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_setup();
    FUZZIMAGE im;
    if (!fuzz_image(data, size, &im)) return 0;
    FAXBUFFER buf(im.width, im.height);
    FAXSTATE st;
    fax_init(&st, FAXBUFFER::rowat, &buf, im.width, im.height, im.paint, nullptr, nullptr);
    size_t start = 0;
    for (size_t i = 0; i <= im.size; i++) {
        if (i == im.size || (i + 1 < im.size && im.data[i] == 0xFF && im.data[i + 1] == 0x00)) {
            if (decode_mh_strip(im.data + start, i - start, &st) != FAX_OK) break;
            start = i;
        }
    }
    return 0;
}
