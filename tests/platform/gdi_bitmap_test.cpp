// Bitmaps from bits and from bitmap files, and blits between DCs.
#include <cstring>
#include <vector>
#include <gtest/gtest.h>

#include "tests/platform/gdi_support.h"
#include "tests/support/testenv.h"

namespace {
const COLORREF BLACK = RGB(0, 0, 0), WHITE = RGB(255, 255, 255);

// A memory DC holding bmp; freed by mem_free.
struct MEM {
    HDC dc;
    HBITMAP old;
};
MEM mem_with(HBITMAP bmp)
{
    MEM m;
    m.dc = pl_create_compatible_dc(nullptr);
    m.old = pl_select_object(m.dc, bmp);
    return m;
}
void mem_free(MEM &m)
{
    pl_select_object(m.dc, m.old);
    pl_delete_dc(m.dc);
}

// Ten pixels wide, two rows: row 0 alternates white/black from white,
// row 1 is black but for its last two pixels. Rows are padded to 16 bits.
const unsigned char mono_bits[] = {0xAA, 0x80, 0x00, 0xC0};
}  // namespace

TEST(GdiBitmap, MonochromeBitsAreWhiteWhereSet)
{
    ensure_gui_app();
    HBITMAP bmp = pl_create_bitmap(10, 2, 1, 1, mono_bits);
    ASSERT_TRUE(bmp);
    int w, h, bpp;
    ASSERT_TRUE(pl_get_bitmap_size(bmp, &w, &h, &bpp));
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(bpp, 1);
    MEM m = mem_with(bmp);
    for (int x = 0; x < 10; x++) {
        EXPECT_EQ(pl_get_pixel(m.dc, x, 0), x % 2 == 0 ? WHITE : BLACK) << x;
        EXPECT_EQ(pl_get_pixel(m.dc, x, 1), x >= 8 ? WHITE : BLACK) << x;
    }
    // Onto a colour DC: black bits take the text colour, white bits the
    // background colour; by default that is black and white.
    CANVAS c = canvas_make(30, 10, RGB(0, 128, 0));
    pl_bit_blt(c.dc, 2, 3, 10, 2, m.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(pl_get_pixel(c.dc, 2, 3), WHITE);
    EXPECT_EQ(pl_get_pixel(c.dc, 3, 3), BLACK);
    EXPECT_EQ(pl_get_pixel(c.dc, 12, 3), RGB(0, 128, 0));
    pl_set_text_color(c.dc, RGB(255, 0, 0));
    pl_set_bk_color(c.dc, RGB(0, 0, 255));
    pl_bit_blt(c.dc, 2, 6, 10, 2, m.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(pl_get_pixel(c.dc, 2, 6), RGB(0, 0, 255));
    EXPECT_EQ(pl_get_pixel(c.dc, 3, 6), RGB(255, 0, 0));
    EXPECT_EQ(pl_get_pixel(c.dc, 11, 7), RGB(0, 0, 255));
    canvas_free(c);
    mem_free(m);
    pl_delete_object(bmp);
}

TEST(GdiBitmap, StretchBlitEnlargesAndShrinks)
{
    ensure_gui_app();
    HBITMAP bmp = pl_create_bitmap(10, 2, 1, 1, mono_bits);
    MEM m = mem_with(bmp);
    // Doubled: every bit becomes a 2 x 2 block.
    CANVAS c = canvas_make(40, 10, RGB(0, 128, 0));
    pl_stretch_blt(c.dc, 0, 0, 20, 4, m.dc, 0, 0, 10, 2, SRCCOPY);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 20; x++) {
            COLORREF want = y < 2 ? ((x / 2) % 2 == 0 ? WHITE : BLACK) : (x >= 16 ? WHITE : BLACK);
            EXPECT_EQ(pl_get_pixel(c.dc, x, y), want) << x << "," << y;
        }
    EXPECT_EQ(pl_get_pixel(c.dc, 20, 0), RGB(0, 128, 0));
    // Halved: by default a pair with a black pixel stays black, so thin
    // black lines survive; nearest-pixel mode takes one of the two.
    pl_stretch_blt(c.dc, 0, 6, 5, 1, m.dc, 0, 0, 10, 2, SRCCOPY);
    for (int x = 0; x < 5; x++) EXPECT_EQ(pl_get_pixel(c.dc, x, 6), BLACK) << x;
    EXPECT_EQ(pl_set_stretch_blt_mode(c.dc, COLORONCOLOR), BLACKONWHITE);
    pl_stretch_blt(c.dc, 0, 8, 5, 1, m.dc, 0, 0, 10, 1, SRCCOPY);
    for (int x = 0; x < 5; x++) EXPECT_EQ(pl_get_pixel(c.dc, x, 8), BLACK) << x;  // odd pixels
    pl_stretch_blt(c.dc, 10, 8, 5, 1, m.dc, 1, 0, 10, 1, SRCCOPY);
    for (int x = 10; x < 14; x++) EXPECT_EQ(pl_get_pixel(c.dc, x, 8), WHITE) << x;
    // A negative width mirrors.
    pl_stretch_blt(c.dc, 29, 0, -10, 1, m.dc, 0, 1, 10, 1, SRCCOPY);
    for (int x = 20; x < 30; x++) EXPECT_EQ(pl_get_pixel(c.dc, x, 0), x <= 21 ? WHITE : BLACK) << x;
    canvas_free(c);
    mem_free(m);
    pl_delete_object(bmp);
}

// A one-bit scan shrinks to what the same pixels in colour shrink to, in
// both combining modes, at uneven ratios, mirrored and partly off the source.
TEST(GdiBitmap, ShrunkMonochromeMatchesTheSamePixelsInColour)
{
    ensure_gui_app();
    const int W = 53, H = 29, ROW = 8;  // rows padded to 16 bits
    std::vector<unsigned char> bits(ROW * H);
    unsigned seed = 12345;
    for (auto &b : bits) {
        seed = seed * 1103515245u + 12345u;
        b = (seed >> 16) & 0xFF;
        if ((seed >> 8) % 3 == 0) b = 0xFF;  // long white runs, as on a drawing
    }
    HBITMAP bmp = pl_create_bitmap(W, H, 1, 1, bits.data());
    MEM m = mem_with(bmp);
    CANVAS colour = canvas_make(W, H);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) pl_set_pixel(colour.dc, x, y, pl_get_pixel(m.dc, x, y));
    struct {
        int w, h, sx, sy, sw, sh;
    } cases[] = {
        {7, 5, 0, 0, W, H}, {3, 2, 0, 0, W, H}, {20, 11, 2, 1, 41, 23}, {-9, 6, 0, 0, W, H},
        {8, -4, 5, 3, 40, 20}, {6, 6, -10, -5, W, H}, {1, 1, 0, 0, W, H}, {13, 7, 9, 2, 17, 17},
    };
    for (int mode : {BLACKONWHITE, WHITEONBLACK}) {
        for (const auto &k : cases) {
            CANVAS a = canvas_make(30, 20, RGB(0, 128, 0)), b = canvas_make(30, 20, RGB(0, 128, 0));
            pl_set_stretch_blt_mode(a.dc, mode);
            pl_set_stretch_blt_mode(b.dc, mode);
            int x = k.w < 0 ? 20 : 2, y = k.h < 0 ? 15 : 2;
            pl_stretch_blt(a.dc, x, y, k.w, k.h, m.dc, k.sx, k.sy, k.sw, k.sh, SRCCOPY);
            pl_stretch_blt(b.dc, x, y, k.w, k.h, colour.dc, k.sx, k.sy, k.sw, k.sh, SRCCOPY);
            for (int py = 0; py < 20; py++)
                for (int px = 0; px < 30; px++)
                    ASSERT_EQ(pl_get_pixel(a.dc, px, py), pl_get_pixel(b.dc, px, py))
                        << "mode " << mode << " case " << k.w << "x" << k.h << " at " << px << "," << py;
            canvas_free(a);
            canvas_free(b);
        }
    }
    canvas_free(colour);
    mem_free(m);
    pl_delete_object(bmp);
}

TEST(GdiBitmap, RasterOperations)
{
    CANVAS src = canvas_make(4, 1);
    pl_set_pixel(src.dc, 0, 0, RGB(0x0F, 0xF0, 0x55));
    pl_set_pixel(src.dc, 1, 0, RGB(0, 0, 0));
    struct {
        uint32_t rop;
        COLORREF want0, want1;
    } cases[] = {
        {SRCCOPY, RGB(0x0F, 0xF0, 0x55), RGB(0, 0, 0)},
        {NOTSRCCOPY, RGB(0xF0, 0x0F, 0xAA), RGB(255, 255, 255)},
        {SRCINVERT, RGB(0x0F ^ 0x30, 0xF0 ^ 0x30, 0x55 ^ 0x30), RGB(0x30, 0x30, 0x30)},
        {SRCAND, RGB(0x00, 0x30, 0x10), RGB(0, 0, 0)},
        {SRCPAINT, RGB(0x3F, 0xF0, 0x75), RGB(0x30, 0x30, 0x30)},
        {DSTINVERT, RGB(0xCF, 0xCF, 0xCF), RGB(0xCF, 0xCF, 0xCF)},
        {BLACKNESS, BLACK, BLACK},
        {WHITENESS, WHITE, WHITE},
        {PATCOPY, RGB(9, 8, 7), RGB(9, 8, 7)},
    };
    HBRUSH pat = pl_create_solid_brush(RGB(9, 8, 7));
    for (auto &k : cases) {
        CANVAS d = canvas_make(4, 1, RGB(0x30, 0x30, 0x30));
        pl_select_object(d.dc, pat);
        pl_bit_blt(d.dc, 0, 0, 2, 1, src.dc, 0, 0, k.rop);
        EXPECT_EQ(pl_get_pixel(d.dc, 0, 0), k.want0) << std::hex << k.rop;
        EXPECT_EQ(pl_get_pixel(d.dc, 1, 0), k.want1) << std::hex << k.rop;
        EXPECT_EQ(pl_get_pixel(d.dc, 2, 0), RGB(0x30, 0x30, 0x30)) << std::hex << k.rop;
        pl_select_object(d.dc, pl_get_stock_object(WHITE_BRUSH));
        canvas_free(d);
    }
    pl_delete_object(pat);
    // A blit within one picture reads the source before writing.
    CANVAS c = canvas_make(8, 1);
    for (int x = 0; x < 4; x++) pl_set_pixel(c.dc, x, 0, RGB(x, 0, 0));
    pl_bit_blt(c.dc, 1, 0, 4, 1, c.dc, 0, 0, SRCCOPY);
    for (int x = 1; x < 5; x++) EXPECT_EQ(pl_get_pixel(c.dc, x, 0), RGB(x - 1, 0, 0)) << x;
    canvas_free(c);
    canvas_free(src);
}

// A same-size copy reaching past its source leaves those pixels as they
// were, and nothing is written outside the destination.
TEST(GdiBitmap, APlainCopyTakesOnlyWhatTheSourceHolds)
{
    CANVAS src = canvas_make(3, 2);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++) pl_set_pixel(src.dc, x, y, RGB(10 * x, 10 * y, 1));
    const COLORREF grey = RGB(0x30, 0x30, 0x30);
    struct {
        int x, y, w, h, sx, sy;
    } cases[] = {
        {0, 0, 6, 4, -2, -1},  // starts before the source
        {2, 1, 6, 4, 1, 0},    // runs past its end
        {-1, -1, 6, 4, 0, 0},  // starts before the destination
        {3, 2, 6, 4, 0, 0},    // runs past the destination's end
    };
    for (auto &k : cases) {
        CANVAS d = canvas_make(5, 4, grey);
        EXPECT_EQ(pl_bit_blt(d.dc, k.x, k.y, k.w, k.h, src.dc, k.sx, k.sy, SRCCOPY), 1);
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 5; x++) {
                int px = x - k.x + k.sx, py = y - k.y + k.sy;
                bool inside = x >= k.x && x < k.x + k.w && y >= k.y && y < k.y + k.h;
                COLORREF want = inside && px >= 0 && px < 3 && py >= 0 && py < 2 ? RGB(10 * px, 10 * py, 1) : grey;
                EXPECT_EQ(pl_get_pixel(d.dc, x, y), want) << x << "," << y << " from " << k.sx << "," << k.sy;
            }
        canvas_free(d);
    }
    canvas_free(src);
}

TEST(GdiBitmap, ColourOntoMonochromeMatchesTheSourceBackground)
{
    CANVAS src = canvas_make(3, 1, RGB(255, 255, 0));
    pl_set_pixel(src.dc, 1, 0, RGB(250, 250, 250));
    pl_set_bk_color(src.dc, RGB(255, 255, 0));
    HDC mono_dc = pl_create_compatible_dc(nullptr);
    HBITMAP mono = pl_create_compatible_bitmap(mono_dc, 3, 1);  // monochrome, as the DC's own
    int bpp = 0;
    pl_get_bitmap_size(mono, nullptr, nullptr, &bpp);
    EXPECT_EQ(bpp, 1);
    HBITMAP old = pl_select_object(mono_dc, mono);
    pl_bit_blt(mono_dc, 0, 0, 3, 1, src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(pl_get_pixel(mono_dc, 0, 0), WHITE);
    EXPECT_EQ(pl_get_pixel(mono_dc, 1, 0), BLACK);
    // Drawing in colour on it gives black or white.
    EXPECT_EQ(pl_set_pixel(mono_dc, 2, 0, RGB(200, 180, 190)), WHITE);
    EXPECT_EQ(pl_set_pixel(mono_dc, 2, 0, RGB(20, 180, 20)), BLACK);
    pl_select_object(mono_dc, old);
    pl_delete_dc(mono_dc);
    pl_delete_object(mono);
    canvas_free(src);
}

namespace {
void put16(std::string &s, int v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
void put32(std::string &s, int64_t v)
{
    put16(s, int(v & 0xFFFF));
    put16(s, int((v >> 16) & 0xFFFF));
}
// A bitmap file: file header, 40-byte info header, palette, pixel rows.
std::string bmp_file(int w, int h, int bpp, int compression, const std::vector<uint32_t> &palette,
                     const std::string &pixels)
{
    std::string info;
    put32(info, 40);
    put32(info, w);
    put32(info, h);
    put16(info, 1);
    put16(info, bpp);
    put32(info, compression);
    put32(info, int64_t(pixels.size()));
    put32(info, 3780);
    put32(info, 3780);
    put32(info, int64_t(palette.size()));
    put32(info, 0);
    for (uint32_t c : palette) put32(info, c);
    std::string f = "BM";
    put32(f, 14 + int64_t(info.size() + pixels.size()));
    put32(f, 0);
    put32(f, 14 + int64_t(info.size()));
    return f + info + pixels;
}

struct LOADED {
    HBITMAP bmp;
    MEM m;
};
}  // namespace

TEST(GdiBitmap, BitmapFilesOfEveryDepth)
{
    ensure_gui_app();
    // 24 bits, 2 x 2, bottom-up rows padded to 4 bytes: bottom row blue,
    // red; top row green, white.
    std::string px24 = std::string("\xFF\x00\x00\x00\x00\xFF", 6) + std::string(2, '\0') +
                       std::string("\x00\xFF\x00\xFF\xFF\xFF", 6) + std::string(2, '\0');
    // 1 bit with a palette of yellow (0) and dark blue (1): 3 x 2.
    std::string px1 = std::string("\xA0\0\0\0", 4) + std::string("\x40\0\0\0", 4);
    // 8 bits run-length encoded, 4 x 2: bottom row 3 x index 1 then index
    // 2; top row (after end of line) absolute run 2, 1, 2, 1.
    std::string rle = std::string("\x03\x01\x01\x02\x00\x00", 6) + std::string("\x00\x04\x02\x01\x02\x01", 6) +
                      std::string("\x00\x01", 2);
    struct {
        const char *name;
        std::string bytes;
        int w, h;
        std::vector<COLORREF> want;  // top row first
    } cases[] = {
        {"24", bmp_file(2, 2, 24, 0, {}, px24), 2, 2,
         {RGB(0, 255, 0), WHITE, RGB(0, 0, 255), RGB(255, 0, 0)}},
        {"1", bmp_file(3, 2, 1, 0, {0x00FFFF00u, 0x00000080u}, px1), 3, 2,
         {RGB(255, 255, 0), RGB(0, 0, 128), RGB(255, 255, 0), RGB(0, 0, 128), RGB(255, 255, 0), RGB(0, 0, 128)}},
        {"rle8", bmp_file(4, 2, 8, 1, {0, 0x00FF0000u, 0x000000FFu}, rle), 4, 2,
         {RGB(0, 0, 255), RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0),
          RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255)}},
    };
    for (auto &k : cases) {
        HBITMAP bmp = pl_load_bitmap_bytes(k.bytes.data(), k.bytes.size());
        ASSERT_TRUE(bmp) << k.name;
        int w, h;
        pl_get_bitmap_size(bmp, &w, &h, nullptr);
        EXPECT_EQ(w, k.w) << k.name;
        EXPECT_EQ(h, k.h) << k.name;
        MEM m = mem_with(bmp);
        for (int y = 0; y < k.h; y++)
            for (int x = 0; x < k.w; x++)
                EXPECT_EQ(pl_get_pixel(m.dc, x, y), k.want[size_t(y * k.w + x)]) << k.name << " " << x << "," << y;
        mem_free(m);
        pl_delete_object(bmp);
    }
    // From a file, and damaged bytes refused.
    std::string dir = test_tempdir("gdi");
    std::string path = dir + "/LOGO.BMP";
    FILE *fp = fopen(path.c_str(), "wb");
    ASSERT_TRUE(fp);
    fwrite(cases[0].bytes.data(), 1, cases[0].bytes.size(), fp);
    fclose(fp);
    HBITMAP f = pl_load_bitmap_file(path.c_str());
    EXPECT_TRUE(f);
    pl_delete_object(f);
    EXPECT_FALSE(pl_load_bitmap_file((dir + "/MISSING.BMP").c_str()));
    std::string whole = cases[0].bytes;
    for (size_t cut : {size_t(0), size_t(10), size_t(30), whole.size() - 1}) {
        EXPECT_FALSE(pl_load_bitmap_bytes(whole.data(), cut)) << cut;
    }
    std::string huge = bmp_file(100000, 100000, 24, 0, {}, "");
    EXPECT_FALSE(pl_load_bitmap_bytes(huge.data(), huge.size()));
    std::string bad_rle = bmp_file(4, 2, 8, 1, {0, 0x00FF0000u}, std::string("\x00\x09\x01", 3));
    EXPECT_FALSE(pl_load_bitmap_bytes(bad_rle.data(), bad_rle.size()));
}

TEST(GdiBitmap, FilesWrittenByAnotherToolDecodeToTheirPattern)
{
    ensure_gui_app();
    // tests/fixtures/gdi: one 5 x 3 picture written by ImageMagick as 4-bit,
    // 8-bit run-length, 24-bit and 32-bit (bit fields) files, and a
    // black-and-white one as a 1-bit file.
    const COLORREF pat[15] = {
        RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), WHITE, BLACK,
        BLACK, RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255), RGB(128, 128, 128),
        WHITE, WHITE, BLACK, BLACK, RGB(255, 0, 0),
    };
    const COLORREF bw[15] = {
        BLACK, WHITE, BLACK, WHITE, BLACK,
        WHITE, WHITE, BLACK, BLACK, WHITE,
        BLACK, BLACK, BLACK, BLACK, BLACK,
    };
    struct {
        const char *file;
        const COLORREF *want;
    } cases[] = {
        {"gdi/PAT4.BMP", pat}, {"gdi/PATRLE8.BMP", pat}, {"gdi/PAT24.BMP", pat},
        {"gdi/PAT32.BMP", pat}, {"gdi/BW1.BMP", bw},
    };
    for (auto &k : cases) {
        HBITMAP bmp = pl_load_bitmap_file(fixture_path(k.file).c_str());
        ASSERT_TRUE(bmp) << k.file;
        int w, h;
        pl_get_bitmap_size(bmp, &w, &h, nullptr);
        ASSERT_EQ(w, 5) << k.file;
        ASSERT_EQ(h, 3) << k.file;
        MEM m = mem_with(bmp);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 5; x++)
                EXPECT_EQ(pl_get_pixel(m.dc, x, y), k.want[y * 5 + x]) << k.file << " " << x << "," << y;
        mem_free(m);
        pl_delete_object(bmp);
    }
}

TEST(GdiBitmap, MonochromeBitmapsCanBeDrawnOnAndStayBlackAndWhite)
{
    ensure_gui_app();
    HBITMAP bmp = pl_create_bitmap(10, 2, 1, 1, mono_bits);
    MEM m = mem_with(bmp);
    pl_select_object(m.dc, pl_get_stock_object(WHITE_PEN));
    pl_move_to(m.dc, 0, 1, nullptr);
    pl_line_to(m.dc, 3, 1);
    HPEN grey = pl_create_pen(PS_SOLID, 1, RGB(100, 100, 100));
    pl_select_object(m.dc, grey);
    pl_line_to(m.dc, 10, 1);
    for (int x = 0; x < 10; x++) {
        EXPECT_EQ(pl_get_pixel(m.dc, x, 0), x % 2 == 0 ? WHITE : BLACK) << x;  // untouched
        EXPECT_EQ(pl_get_pixel(m.dc, x, 1), x < 3 ? WHITE : BLACK) << x;
    }
    int bpp = 0;
    pl_get_bitmap_size(bmp, nullptr, nullptr, &bpp);
    EXPECT_EQ(bpp, 1);
    // Still read as a monochrome source afterwards.
    CANVAS c = canvas_make(10, 2);
    pl_set_text_color(c.dc, RGB(255, 0, 0));
    pl_bit_blt(c.dc, 0, 0, 10, 2, m.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(pl_get_pixel(c.dc, 5, 1), RGB(255, 0, 0));
    EXPECT_EQ(pl_get_pixel(c.dc, 1, 1), WHITE);
    canvas_free(c);
    pl_select_object(m.dc, pl_get_stock_object(BLACK_PEN));
    pl_delete_object(grey);
    mem_free(m);
    pl_delete_object(bmp);
}
