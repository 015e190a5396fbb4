// The project header file as the header tests write and read it: a 16-bit
// word (the last record's index) and the records after it; the element
// grid of the header layout sheet's page.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "model/header.h"
#include "model/lebytes.h"
#include "platform/dialog_driver.h"
#include "platform/window.h"
#include "services/spreadsheet.h"
#include "services/ssdata.h"
#include "tests/support/ss_support.h"
#include "tests/support/testenv.h"

inline void write_hdrfile(const std::string &path, const std::vector<HDRREC> &recs)
{
    std::string bytes(2 + HDRREC_SIZE * recs.size(), '\0');
    le_put16((unsigned char *)&bytes[0], (int16_t)(recs.size() - 1));
    for (size_t i = 0; i < recs.size(); i++) hdrrec_encode(&recs[i], (unsigned char *)&bytes[2 + HDRREC_SIZE * i]);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::vector<HDRREC> read_hdrfile(const std::string &path)
{
    std::string bytes = read_file_bytes(path);
    std::vector<HDRREC> v;
    for (size_t at = 2; at + HDRREC_SIZE <= bytes.size(); at += HDRREC_SIZE) {
        HDRREC r;
        hdrrec_decode((const unsigned char *)&bytes[at], &r);
        v.push_back(r);
    }
    return v;
}

// The cells of the sheet's current page.
inline SSDATA *data_of(HWND sheet)
{
    HWND g = grid_of(td_sheet_page(sheet));
    return g ? (SSDATA *)pl_get_window_long(g, SSWW_DATA) : nullptr;
}
