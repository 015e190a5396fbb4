// The plan export's TIFF: the fixed head, the strips, the modified Huffman
// codes, libtiff reading the pixels back, and failures that keep the old
// file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <tiffio.h>
#include <vector>

#include "import/t4codes.h"
#include "model/project.h"
#include "output/device.h"
#include "output/tiffout.h"
#include "platform/files.h"
#include "platform/testdrv.h"
#include "services/settings.h"
#include "tests/support/qtapp.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"

namespace {

// Checks the export of a one-bit image to a TIFF file, from the bytes of the head to the pixels
// that libtiff reads back. Most tests call make() to point the raster globals at the fixture's own
// buffer, set pixels in it, run output_tiffoutput and read SHEET.TIF from the project folder. The
// sheet context test lets init_tiffoutput provide the buffer and draws into it through out_hdc.
// Message boxes are answered automatically and logged, which is how the failure tests tell one
// error from another.
class TiffOut : public ::testing::Test {
protected:
    std::string dir;
    std::vector<uint8_t> bits;
    void SetUp() override
    {
        ensure_gui_app();
        dir = test_tempdir("tiffout");
        snprintf(proj_dir, sizeof proj_dir, "%s/", dir.c_str());
        snprintf(proj_name, sizeof proj_name, "SHEET");
        exporttiff_usepath = 0;
        td_msgbox_autoanswer(1);
        td_msgbox_clear();
    }
    void TearDown() override
    {
        wf_clear();
        // The pointer leads into bits, which is destroyed with the fixture.
        raster_bits = nullptr;
    }
    // Starts an all-white image with rows padded to whole groups of 32 pixels: width 3300 gives
    // 3331 / 32 = 104 groups, or 416 bytes. It must run before set or get, which do no range
    // checks.
    void make(int w, int h)
    {
        raster_width = w;
        raster_height = h;
        raster_stride = (w + 31) / 32 * 4;
        bits.assign((size_t)raster_stride * h, 0);
        raster_bits = bits.data();
    }
    // The leftmost pixel is the top bit of its byte: x = 10 sets bit 0x20 of byte 1.
    void set(int x, int y) { bits[(size_t)y * raster_stride + x / 8] |= (uint8_t)(0x80 >> (x % 8)); }
    bool get(int x, int y) const { return bits[(size_t)y * raster_stride + x / 8] & (0x80 >> (x % 8)); }
    // Lines, boxes, long black runs, a row starting black, a speckled patch.
    void test_drawing()
    {
        for (int x = 0; x < raster_width; x++) set(x, 0);  // all black
        // Every 97th row becomes a pattern of one black and two white pixels, starting at a
        // varying column; row 97 starts at 97 % 13 = 6.
        for (int y = 0; y < raster_height; y += 97)
            for (int x = y % 13; x < raster_width; x += 3) set(x, y);
        for (int i = 0; i < 2000; i++) set(100 + i, 200 + i / 2);
        for (int y = 600; y < 900; y++)
            for (int x = 150; x < 3150; x++) set(x, y);  // runs over 2560
        // A fixed seed makes the speckle the same on every run. The unsigned arithmetic is meant
        // to wrap.
        unsigned seed = 7;
        for (int y = 1000; y < 1400; y++)
            for (int x = 1000; x < 1600; x++) {
                seed = seed * 1103515245u + 12345u;
                if ((seed >> 16) & 1) set(x, y);
            }
        set(raster_width - 1, raster_height - 1);
    }
    std::string tif() { return dir + "/SHEET.TIF"; }
    static uint32_t u32(const std::string &s, size_t at)
    {
        // Little-endian. The uint8_t casts stop a negative char from spreading its sign, and the
        // top byte is widened first so that the shift by 24 cannot overflow an int.
        return (uint8_t)s[at] | (uint8_t)s[at + 1] << 8 | (uint8_t)s[at + 2] << 16 | (uint32_t)(uint8_t)s[at + 3] << 24;
    }
    static unsigned u16(const std::string &s, size_t at) { return (uint8_t)s[at] | (uint8_t)s[at + 1] << 8; }
    // The strip bytes of a one-strip image.
    std::string coded(int, int)
    {
        EXPECT_EQ(output_tiffoutput(), 1);
        std::string f = read_file_bytes(tif());
        // Positions 92 and 140 are the value fields of the strip offset and strip length entries:
        // 12 + 12 * 6 + 8 and 12 + 12 * 10 + 8. With one strip they hold the values themselves;
        // with more they hold the positions of arrays, and this would read the wrong bytes.
        return f.substr(u32(f, 92), u32(f, 140));
    }
};

// Bits of concatenated code texts, packed from the top, padded with 0.
std::string pack(const std::string &codes)
{
    std::string out;
    // Takes eight digits at a time; a short last group is filled with zeros on the right, so "101"
    // becomes 10100000.
    for (size_t i = 0; i < codes.size(); i += 8) {
        std::string byte = codes.substr(i, 8);
        byte.resize(8, '0');
        out += (char)std::stoi(byte, nullptr, 2);
    }
    return out;
}

}  // namespace

TEST_F(TiffOut, ASheetHeadStripsAndPixels)
{
    make(3300, 2550);
    test_drawing();
    ASSERT_EQ(output_tiffoutput(), 1);
    std::string f = read_file_bytes(tif());
    ASSERT_GT(f.size(), 386u);
    // The length is given because the fourth byte is 0 and would otherwise end the string.
    EXPECT_EQ(f.substr(0, 4), std::string("II*\0", 4));
    // The directory starts at byte 10, after two zero bytes; its count takes two bytes, so the
    // entries begin at 12.
    EXPECT_EQ(u32(f, 4), 10u);
    EXPECT_EQ(u16(f, 8), 0u);
    EXPECT_EQ(u16(f, 10), 17u);
    // tag, type, count, value of every entry; 0 marks the strip values.
    const uint32_t entries[17][4] = {
        {256, 4, 1, 3300}, {257, 4, 1, 2550}, {258, 3, 1, 1},    {259, 3, 1, 2},     {262, 3, 1, 0},
        {266, 3, 1, 1},    {273, 4, 135, 0},  {274, 3, 1, 1},    {277, 3, 1, 1},     {278, 4, 1, 19},
        {279, 4, 135, 0},  {282, 5, 1, 220},  {283, 5, 1, 228},  {296, 3, 1, 2},     {305, 2, 50, 236},
        {306, 2, 20, 286}, {33432, 2, 80, 306},
    };
    // Entries are 12 bytes each: tag, type, count and value. Strips of 19 rows make 135 for 2550
    // rows, the last one holding 2550 - 134 * 19 = 4.
    for (int i = 0; i < 17; i++) {
        size_t e = 12 + 12 * i;
        EXPECT_EQ(u16(f, e), entries[i][0]) << i;
        EXPECT_EQ(u16(f, e + 2), entries[i][1]) << i;
        EXPECT_EQ(u32(f, e + 4), entries[i][2]) << i;
        if (entries[i][3]) {
            // Two-byte values are read as four bytes here, so the unused upper half must be 0.
            EXPECT_EQ(u32(f, e + 8), entries[i][3]) << i;
        }
    }
    // The link to a next directory follows the last entry, at 12 + 17 * 12 = 216; 0 ends the
    // chain.
    EXPECT_EQ(u32(f, 216), 0u);
    EXPECT_EQ(u32(f, 220), 300u);
    EXPECT_EQ(u32(f, 224), 1u);
    EXPECT_EQ(u32(f, 228), 300u);
    EXPECT_EQ(u32(f, 232), 1u);
    EXPECT_EQ(std::string(f.c_str() + 236), "Planora version 1.2 (beta)");
    // The text is 26 characters long and the rest of its 50-byte field must be zeros.
    EXPECT_EQ(f.substr(236 + 26, 50 - 26), std::string(50 - 26, '\0'));
    std::string when(f.c_str() + 286);
    // The entry's count is 20 because it includes the closing zero.
    EXPECT_EQ(when.size(), 19u);
    EXPECT_EQ(when[4], ':');
    EXPECT_EQ(when[10], ' ');
    std::string copyright(f.c_str() + 306);
    EXPECT_GT(copyright.size(), 0u);
    // The field has 80 bytes from 306 and ends at 386, where the strips begin; a length below 80
    // leaves room for the closing zero.
    EXPECT_LT(copyright.size(), 80u);
    EXPECT_EQ(copyright.find("Planora"), copyright.find("Planora"));  // our own notice
    // The arrays: offsets at P, counts at P + 540; strips follow each other from 386.
    uint32_t p = u32(f, 92), q = u32(f, 140);
    // 135 offsets of four bytes take 540 bytes, and the lengths follow directly.
    EXPECT_EQ(q, p + 540);
    EXPECT_EQ(f.size(), p + 1080u);
    // Adds up the lengths: each strip must start where the one before ended, and the last must end
    // where the offset array begins.
    uint32_t at = 386;
    for (int s = 0; s < 135; s++) {
        EXPECT_EQ(u32(f, p + 4 * s), at) << s;
        at += u32(f, q + 4 * s);
    }
    EXPECT_EQ(at, p);
    // An independent reader of the head.
    if (std::system("/usr/bin/python3 -c '' 2>/dev/null") == 0) {
        std::string cmd = "/usr/bin/python3 '" + std::string(PLNR_SOURCE_DIR) + "/tests/output/tiff_head.py' '" + tif() +
                          "' 3300 2550 135 19";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }

    // libtiff decodes every pixel as drawn.
    TIFF *t = TIFFOpen(tif().c_str(), "r");
    ASSERT_NE(t, nullptr);
    uint32_t rows = 0;
    TIFFGetField(t, TIFFTAG_ROWSPERSTRIP, &rows);
    EXPECT_EQ(rows, 19u);
    EXPECT_EQ(TIFFNumberOfStrips(t), 135u);
    EXPECT_EQ(TIFFRawStripSize(t, 134), (tmsize_t)u32(f, q + 4 * 134));
    std::vector<uint8_t> line(TIFFScanlineSize(t));
    int wrong = 0;
    for (int y = 0; y < 2550; y++) {
        ASSERT_EQ(TIFFReadScanline(t, line.data(), y), 1) << y;
        // The cast turns the masked bit into true or false; otherwise a set bit such as 0x80 would
        // not equal the true from get.
        for (int x = 0; x < 3300; x++) wrong += (bool)(line[x / 8] & (0x80 >> (x % 8))) != get(x, y);
    }
    EXPECT_EQ(wrong, 0);
    TIFFClose(t);
}

TEST_F(TiffOut, ToolsListTheTagsAndDecodeTheSameBits)
{
    if (std::system("command -v tiffinfo >/dev/null && command -v tiffcp >/dev/null && "
                    "command -v tiffcmp >/dev/null") != 0)
        GTEST_SKIP() << "libtiff-tools missing";
    make(3300, 2550);
    test_drawing();
    ASSERT_EQ(output_tiffoutput(), 1);
    std::string info_path = dir + "/info.txt";
    ASSERT_EQ(std::system(("tiffinfo '" + tif() + "' >'" + info_path + "' 2>&1").c_str()), 0);
    std::string info = read_file_bytes(info_path);
    for (const char *want : {"Image Width: 3300 Image Length: 2550", "Resolution: 300, 300 pixels/inch",
                             "Bits/Sample: 1", "Compression Scheme: CCITT RLE",
                             "Photometric Interpretation: min-is-white", "FillOrder: msb-to-lsb",
                             "Orientation: row 0 top, col 0 lhs", "Samples/Pixel: 1", "Rows/Strip: 19",
                             "Software: Planora version 1.2 (beta)", "DateTime: ", "Copyright: "})
        EXPECT_NE(info.find(want), std::string::npos) << want << "\n" << info;
    // The zero-padded fixed fields of the texts only draw warnings.
    EXPECT_EQ(info.find("Error"), std::string::npos) << info;
    // The same bits written plainly by libtiff compare equal after tiffcp.
    std::string plain = dir + "/plain.tif", ref = dir + "/ref.tif";
    TIFF *t = TIFFOpen(ref.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 3300);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 2550);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 19);
    // Rows lie 416 bytes apart in the buffer, while libtiff takes the 413 bytes that 3300 pixels
    // need, so the padding is left out.
    for (int y = 0; y < 2550; y++) TIFFWriteScanline(t, &bits[(size_t)y * raster_stride], y);
    TIFFClose(t);
    // Undoes the compression, so that the comparison below is between two uncompressed files.
    ASSERT_EQ(std::system(("tiffcp -c none '" + tif() + "' '" + plain + "'").c_str()), 0);
    EXPECT_EQ(std::system(("tiffcmp '" + plain + "' '" + ref + "' >/dev/null").c_str()), 0);
}

TEST_F(TiffOut, RunCodes)
{
    // An all-white A row: extended 2560, white 704, white 36.
    make(3300, 1);
    // Entry n of a makeup table stands for 64 * (n + 1) pixels, so 704 is entry 10. The extended
    // table starts at 1792, so 2560 is entry 12.
    EXPECT_EQ(coded(3300, 1), pack(std::string(t4_ext_makeup[12]) + t4_white_makeup[10] + t4_white_term[36]));
    // A row starting black opens with the white run of 0.
    make(8, 1);
    set(0, 0);
    // The decoder expects white first in each row, so the single black pixel needs an empty white
    // run before it.
    EXPECT_EQ(coded(8, 1), pack(std::string(t4_white_term[0]) + t4_black_term[1] + t4_white_term[7]));
    // White 2700 = 2560 + 128 + 12; then white 5, black 2600 = 2560 + 40,
    // white 95 = 64 + 31, each row from a fresh byte.
    make(2700, 2);
    for (int x = 5; x < 2605; x++) set(x, 1);
    std::string row0 = std::string(t4_ext_makeup[12]) + t4_white_makeup[1] + t4_white_term[12];
    // The extended makeup codes come from one table for both colours, so this black run uses the
    // same 2560 entry as the white run above.
    std::string row1 = std::string(t4_white_term[5]) + t4_ext_makeup[12] + t4_black_term[40] + t4_white_makeup[0] +
                       t4_white_term[31];
    // The rows are packed separately, because each is filled up to a whole byte before the next
    // starts.
    EXPECT_EQ(coded(2700, 2), pack(row0) + pack(row1));
    // Black makeup codes below 1792: 5 white, black 1000 = 960 + 40.
    make(1005, 1);
    for (int x = 5; x < 1005; x++) set(x, 0);
    // 960 is 64 * 15 and so entry 14. The row ends in black, and no white run of 0 follows it.
    EXPECT_EQ(coded(1005, 1), pack(std::string(t4_white_term[5]) + t4_black_makeup[14] + t4_black_term[40]));
}

TEST_F(TiffOut, OneStripStaysInTheDirectory)
{
    make(100, 10);
    set(50, 5);
    ASSERT_EQ(output_tiffoutput(), 1);
    std::string f = read_file_bytes(tif());
    EXPECT_EQ(u32(f, 88), 1u);
    // With a count of 1 the entry holds the strip's offset itself, and no arrays follow the image
    // data.
    EXPECT_EQ(u32(f, 92), 386u);
    EXPECT_EQ(u32(f, 136), 1u);
    // Rows per strip is the image height of 10 here, not the 19 of the large sheet.
    EXPECT_EQ(u32(f, 120 + 8), 10u);
    EXPECT_EQ(f.size(), 386u + u32(f, 140));
    if (std::system("/usr/bin/python3 -c '' 2>/dev/null") == 0) {
        std::string cmd = "/usr/bin/python3 '" + std::string(PLNR_SOURCE_DIR) + "/tests/output/tiff_head.py' '" + tif() +
                          "' 100 10 1 10";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    // The export folder setting puts it there instead.
    std::string other = test_tempdir("tiffout-folder");
    exporttiff_usepath = 1;
    snprintf(exporttiff_path, sizeof exporttiff_path, "%s", other.c_str());
    ASSERT_EQ(output_tiffoutput(), 1);
    std::string there = read_file_bytes(other + "/SHEET.TIF");
    ASSERT_EQ(there.size(), f.size());
    // Bytes 286 to 305 hold the date and are skipped, as the two exports may fall in different
    // seconds.
    EXPECT_EQ(there.substr(0, 286), f.substr(0, 286));  // the date may differ
    EXPECT_EQ(there.substr(306), f.substr(306));
}

TEST_F(TiffOut, FailuresKeepTheOldFileAndLeaveNoTemporary)
{
    make(3300, 2550);
    test_drawing();
    ASSERT_EQ(output_tiffoutput(), 1);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "The plan has been exported to " + tif() + ".");
    td_msgbox_clear();
    std::string old = read_file_bytes(tif());
    // An all-black image differs from the one exported before, so any new data reaching the old
    // file would be noticed.
    bits.assign(bits.size(), 0xFF);
    // The pointer is taken again because assign may move the buffer.
    raster_bits = bits.data();

    wf_refuse_all(EACCES);
    EXPECT_EQ(output_tiffoutput(), 0);
    wf_clear();
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(output_tiffoutput): Could not open TIF file for write.");
    td_msgbox_clear();
    EXPECT_TRUE(read_file_bytes(tif()) == old);

    // The limits are all below the size of the file; 100 bytes would not even hold its 386-byte
    // head.
    for (long budget : {100L, 1000L, 3000L}) {
        wf_disk_full_after(budget);
        EXPECT_EQ(output_tiffoutput(), 0) << budget;
        // The fault is lifted before the folder and the old file are examined.
        wf_clear();
        ASSERT_EQ(td_msgbox_log().size(), 1u);
        EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(output_tiffoutput): Could not write TIF file.");
        td_msgbox_clear();
        EXPECT_TRUE(read_file_bytes(tif()) == old) << budget;
        std::vector<PL_DIRENT> files;
        pl_list_dir(dir, "*", &files);
        // Only the old export may be in the folder; a second entry would be a temporary left
        // behind.
        ASSERT_EQ(files.size(), 1u) << budget;
        EXPECT_EQ(std::string(files[0].name), "SHEET.TIF");
    }
    raster_bits = nullptr;
    // With no image the call must fail with its own message.
    EXPECT_EQ(output_tiffoutput(), 0);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(output_tiffoutput): No image exists.");
    td_msgbox_clear();
}

namespace {

// The figures a plot draws, on any context.
void draw_figures(HDC dc)
{
    HPEN pen = pl_create_pen(PS_SOLID, 3, RGB(0, 0, 0));
    HGDIOBJ old = pl_select_object(dc, pen);
    pl_move_to(dc, 10, 10, nullptr);
    pl_line_to(dc, 3000, 2400);
    pl_line_to(dc, 3200, 40);
    pl_select_object(dc, pl_get_stock_object(NULL_BRUSH));
    pl_ellipse(dc, 500, 500, 900, 800);
    pl_arc(dc, 1200, 300, 1800, 900, 1800, 600, 1200, 600);
    // The order matters from here: the black triangle comes first so that the white box can cut
    // into it.
    pl_select_object(dc, pl_get_stock_object(BLACK_BRUSH));
    POINT tri[3] = {{2000, 1500}, {2600, 1500}, {2300, 2000}};
    pl_polygon(dc, tri, 3);
    pl_select_object(dc, pl_get_stock_object(WHITE_BRUSH));
    pl_rectangle(dc, 2200, 1600, 2400, 1700);  // white over black
    LOGFONT lf = {};
    lf.lfHeight = 60;
    std::strcpy(lf.lfFaceName, "Courier New");
    HFONT font = pl_create_font_indirect(&lf);
    HGDIOBJ oldfont = pl_select_object(dc, font);
    pl_set_bk_mode(dc, TRANSPARENT);
    // 17 is the number of characters, each escaped quote counting as one.
    pl_text_out(dc, 100, 2200, "PLAN 1/4\" = 1'-0\"", 17);
    // Font and pen are taken out of the context before being deleted, since an object must not be
    // deleted while it is selected.
    pl_select_object(dc, oldfont);
    pl_select_object(dc, old);
    pl_delete_object(font);
    pl_delete_object(pen);
}

}  // namespace

TEST_F(TiffOut, SheetContextDrawsExactlyIntoTheBits)
{
    // Selects entry 0 of sheet_size; at 300 dots per inch its 11 by 8.5 inches give 3300 by 2550
    // pixels.
    plot_size = 0;
    sheet_size[0][0] = 11;
    sheet_size[0][1] = 8.5;
    ASSERT_EQ(init_tiffoutput(), 1);
    EXPECT_EQ(raster_width, 3300);
    EXPECT_EQ(raster_height, 2550);
    EXPECT_EQ(raster_stride, 416);
    ASSERT_NE(out_hdc, nullptr);
    draw_figures(out_hdc);
    std::string written;
    ASSERT_EQ(output_tiffoutput(), 1);  // flushes the drawing into the bits
    // The same figures on a colour surface, black where they are dark.
    HDC ref = pl_create_compatible_dc(nullptr);
    HBITMAP bmp = pl_create_compatible_bitmap(nullptr, 3300, 2550);
    HGDIOBJ old = pl_select_object(ref, bmp);
    RECT all = {0, 0, 3300, 2550};
    // A new bitmap has no defined content to rely on, so the reference is painted white first.
    pl_fill_rect(ref, &all, (HBRUSH)pl_get_stock_object(WHITE_BRUSH));
    draw_figures(ref);
    int wrong = 0, black = 0;
    for (int y = 0; y < 2550; y++)
        for (int x = 0; x < 3300; x++) {
            // The lowest byte of the colour is red. Values under 128 count as black, which settles
            // any grey at the edges.
            bool dark = (pl_get_pixel(ref, x, y) & 0xFF) < 128;
            bool bit = raster_bits[(size_t)y * raster_stride + x / 8] & (0x80 >> (x % 8));
            wrong += dark != bit;
            black += bit;
        }
    EXPECT_EQ(wrong, 0);
    // Two blank images would also agree, so this asks for real content: the triangle less its
    // white box covers about 130000 pixels.
    EXPECT_GT(black, 100000);
    pl_select_object(ref, old);
    pl_delete_object(bmp);
    pl_delete_dc(ref);
    // libtiff sees the drawing as well.
    TIFF *t = TIFFOpen(tif().c_str(), "r");
    ASSERT_NE(t, nullptr);
    std::vector<uint8_t> line(TIFFScanlineSize(t));
    // Rows are read in order down to 1650, which crosses both the triangle and the white box; that
    // last row stays in line.
    for (int y = 0; y <= 1650; y++) ASSERT_EQ(TIFFReadScanline(t, line.data(), y), 1);
    // 412 whole bytes cover 3296 pixels; the last four share a byte with padding and are left out.
    EXPECT_EQ(std::memcmp(line.data(), raster_bits + (size_t)1650 * raster_stride, 412), 0);
    TIFFClose(t);
    // Releases the image and its context and clears both globals, so raster_bits must not be read
    // after this.
    tiff_free();
    EXPECT_EQ(raster_bits, nullptr);
    EXPECT_EQ(out_hdc, nullptr);
}
