/*
 * Asks for the back store's size, then copies it through td_pixel into one flat vector.
 */
#include "tests/support/backstore.h"

#include "platform/testdrv.h"

std::vector<COLORREF> backstore_of(HWND hwnd)
{
    int w = 0, h = 0;
    td_backstore_size(hwnd, &w, &h);
    std::vector<COLORREF> px;
    px.reserve((size_t)w * (size_t)h);
    // Pixel (x, y) lands at index y * w + x.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) px.push_back(td_pixel(hwnd, x, y));
    return px;
}
