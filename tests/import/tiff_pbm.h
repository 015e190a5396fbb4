// Shared by the plan-image reader tests: PBM masters, tile pixels, and
// small TIFF files built byte by byte.
#pragma once
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "import/ccitt.h"
#include "import/planimage.h"
#include "platform/testdrv.h"
#include "tests/fuzz/planimage_driver.h"
#include "tests/support/testenv.h"

struct PBM {
    int w = 0, h = 0;
    std::vector<uint8_t> bits;  // P4 rows, 1 = black
    // Rows are padded to whole bytes and the leftmost pixel is the highest bit. With w = 20 a row
    // takes 3 bytes, and x = 10 is bit 5 of the row's second byte.
    int black(int x, int y) const { return (bits[(size_t)y * ((w + 7) / 8) + x / 8] >> (7 - x % 8)) & 1; }
};

// Reads a binary PBM whose header has no comment lines. If the header does not parse, the bits
// stay empty and the sizes may be 0, so callers should check the size or compare through
// matches_pbm.
inline PBM read_pbm(const std::string &path)
{
    PBM p;
    std::string s = read_file_bytes(path);
    int consumed = 0;
    // %n stores how many characters were read and is not counted in the result, hence the
    // comparison with 2.
    if (sscanf(s.c_str(), "P4 %d %d%n", &p.w, &p.h, &consumed) != 2) return p;
    // Exactly one whitespace byte separates the height from the pixels; skipping more could
    // swallow pixel data.
    p.bits.assign(s.begin() + consumed + 1, s.end());
    return p;
}

// 1 when pixel (x, y) of the loaded image is black.
inline int tile_black(const PLANIMAGE &plan, int x, int y)
{
    // Finds the tile that covers the pixel; tile bounds are inclusive. Tile bits have 1 for white,
    // the reverse of a PBM, so the bit is inverted. A pixel that no tile covers gives -1, which
    // equals neither colour and so counts as a difference.
    for (const PLANTILE *t = plan.tiles; t; t = t->next) {
        if (x < t->x0 || x > t->x1 || y < t->y0 || y > t->y1) continue;
        size_t rb = plan_rowbytes(t->x1 - t->x0 + 1);
        int lx = x - t->x0;
        uint8_t b = t->bits[(size_t)(y - t->y0) * rb + lx / 8];
        return !((b >> (7 - lx % 8)) & 1);
    }
    return -1;
}

// Compares size first and then each pixel, and reports how many differ and where the first one is,
// which a plain bool could not do.
inline ::testing::AssertionResult matches_pbm(const PLANIMAGE &plan, const PBM &pbm)
{
    if (!plan.loaded) return ::testing::AssertionFailure() << "not loaded";
    if (plan.width != pbm.w || plan.height != pbm.h)
        return ::testing::AssertionFailure() << "size " << plan.width << "x" << plan.height << " vs " << pbm.w << "x" << pbm.h;
    long bad = 0;
    int fx = -1, fy = -1;
    for (int y = 0; y < pbm.h; y++)
        for (int x = 0; x < pbm.w; x++)
            if (tile_black(plan, x, y) != pbm.black(x, y)) {
                // The count is still 0 only at the first difference, so later ones do not
                // overwrite the position.
                if (!bad++) fx = x, fy = y;
            }
    if (bad) return ::testing::AssertionFailure() << bad << " pixels differ, first at " << fx << "," << fy;
    return ::testing::AssertionSuccess();
}

// A TIFF made entry by entry; values that do not fit go after the header.
struct TIFFBUILD {
    // The count is kept apart from the values so that a test can declare a count its data does not
    // have.
    struct ENTRY {
        uint16_t tag, type;
        uint32_t count;
        std::vector<uint32_t> v;  // RATIONAL: numerator, denominator pairs
        int32_t rawoffset = -1;   // when set, the value field holds this
    };
    bool big = false;
    std::vector<ENTRY> entries;
    std::vector<uint8_t> data;  // strip data, placed after the IFD
    uint32_t nextifd = 0;
    int32_t ifdoffset = -1;     // when set, written in the header instead

    void add(uint16_t tag, uint16_t type, std::vector<uint32_t> v)
    {
        // A RATIONAL takes two numbers, so {300, 1} has a count of 1.
        uint32_t count = type == 5 ? (uint32_t)v.size() / 2 : (uint32_t)v.size();
        entries.push_back({tag, type, count, v});
    }
    // Replaces the values of an existing entry and recomputes its count, but keeps its type.
    // Values too big for a SHORT need the type changed to 4 as well. A tag that is not there is
    // left out silently.
    void set(uint16_t tag, std::vector<uint32_t> v)
    {
        for (auto &e : entries)
            if (e.tag == tag) { e.v = v; e.count = e.type == 5 ? (uint32_t)v.size() / 2 : (uint32_t)v.size(); return; }
    }
    void remove(uint16_t tag)
    {
        for (size_t i = 0; i < entries.size(); i++)
            if (entries[i].tag == tag) { entries.erase(entries.begin() + (long)i); return; }
    }

    // Writes the low 16 bits in the chosen byte order; higher bits are dropped.
    void put16(std::vector<uint8_t> &o, uint32_t v) const
    {
        if (big) { o.push_back((uint8_t)(v >> 8)); o.push_back((uint8_t)v); }
        else { o.push_back((uint8_t)v); o.push_back((uint8_t)(v >> 8)); }
    }
    void put32(std::vector<uint8_t> &o, uint32_t v) const
    {
        if (big) { put16(o, v >> 16); put16(o, v & 0xFFFF); }
        else { put16(o, v & 0xFFFF); put16(o, v >> 16); }
    }
    // Types other than 3, 4 and 5 count as one byte per value, which also covers the invalid types
    // some tests add.
    static int size_of(int type) { return type == 3 ? 2 : type == 4 ? 4 : type == 5 ? 8 : 1; }
    void put_values(std::vector<uint8_t> &o, const ENTRY &e) const
    {
        for (uint32_t x : e.v) {
            if (e.type == 3) put16(o, x);
            else if (e.type == 4 || e.type == 5) put32(o, x);
            else o.push_back((uint8_t)x);
        }
    }

    // StripOffsets (273) values are data-relative: the data's place is added.
    std::vector<uint8_t> bytes() const
    {
        // The parts follow in this order: 8 header bytes, the IFD, the values that do not fit in
        // their entries, then the strip data. For basic_tiff the IFD takes 2 + 11 * 12 + 4 = 138
        // bytes, so outside values begin at 146, the two rationals take 16, and the data begins at
        // 162.
        std::vector<uint8_t> o;
        o.push_back(big ? 'M' : 'I');
        o.push_back(big ? 'M' : 'I');
        put16(o, 42);
        put32(o, ifdoffset >= 0 ? (uint32_t)ifdoffset : 8);
        uint32_t ifdlen = 2 + 12 * (uint32_t)entries.size() + 4;
        uint32_t extra = 8 + ifdlen;
        std::vector<uint8_t> ext;
        uint32_t extlen = 0;
        // The outside values are measured in a pass of their own, because StripOffsets needs the
        // data's place before the later entries have been written.
        for (auto &e : entries) {
            uint32_t n = (uint32_t)e.v.size() * (uint32_t)(e.type == 5 ? 4 : size_of(e.type));
            if (n > 4 || e.type == 5) extlen += n;
        }
        uint32_t dataoff = extra + extlen;
        put16(o, (uint32_t)entries.size());
        for (auto &e : entries) {
            // Works on a copy, so the offsets kept in entries stay relative and bytes() can be
            // called again.
            ENTRY v = e;
            if (e.tag == 273)
                for (auto &x : v.v) x += dataoff;
            put16(o, v.tag);
            put16(o, v.type);
            put32(o, v.count);
            uint32_t n = (uint32_t)v.v.size() * (uint32_t)(v.type == 5 ? 4 : size_of(v.type));
            if (v.rawoffset >= 0) {
                put32(o, (uint32_t)v.rawoffset);
            } else if (n > 4 || v.type == 5) {
                put32(o, extra + (uint32_t)ext.size());
                put_values(ext, v);
            } else {
                // Short values sit at the start of the four-byte field and are filled up with
                // zeros.
                std::vector<uint8_t> f;
                put_values(f, v);
                while (f.size() < 4) f.push_back(0);
                o.insert(o.end(), f.begin(), f.end());
            }
        }
        put32(o, nextifd);
        o.insert(o.end(), ext.begin(), ext.end());
        o.insert(o.end(), data.begin(), data.end());
        return o;
    }
};

// A valid uncompressed 16 x 2 BlackIsZero image, one strip.
inline TIFFBUILD basic_tiff()
{
    // Tests reach some entries by position: 0 is the width, 1 the length, 6 RowsPerStrip, 8
    // XResolution and the last ResolutionUnit. A new entry in between would shift them.
    TIFFBUILD t;
    t.data = {0x0F, 0xF0, 0xAA, 0x55};
    t.add(256, 3, {16});
    t.add(257, 3, {2});
    t.add(258, 3, {1});
    t.add(259, 3, {1});
    t.add(262, 3, {1});
    t.add(273, 4, {0});
    t.add(278, 3, {2});
    t.add(279, 4, {4});
    t.add(282, 5, {300, 1});
    t.add(283, 5, {300, 1});
    t.add(296, 3, {2});
    return t;
}

// A Group 4 TIFF of a few hundred bytes declaring 32766 x 131064 pixels in
// one strip that holds no data.
inline std::vector<uint8_t> declared_huge_tiff()
{
    TIFFBUILD t = basic_tiff();
    // The three sizes are removed and added again as type 4, because set would keep type 3, which
    // cannot hold 131064. At one bit a pixel the image takes 4096 * 131064 = 536,838,144 bytes,
    // just under 512 MB.
    for (uint16_t tag : {256, 257, 278}) t.remove(tag);
    t.add(256, 4, {32766});
    t.add(257, 4, {131064});
    t.add(278, 4, {131064});
    t.set(259, {4});
    t.set(262, {0});
    t.set(279, {0});
    t.data.clear();
    // add appends at the end, while TIFF wants the entries in ascending tag order.
    std::sort(t.entries.begin(), t.entries.end(), [](auto &a, auto &b) { return a.tag < b.tag; });
    return t.bytes();
}

// One temporary folder serves the whole process, so writing the same name again replaces the
// earlier file.
inline std::string write_temp(const std::string &name, const std::vector<uint8_t> &bytes)
{
    static std::string dir = test_tempdir("planimage");
    std::string path = dir + "/" + name;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary).write((const char *)bytes.data(), (std::streamsize)bytes.size());
    return path;
}

inline std::string write_temp(const std::string &name, const std::string &bytes)
{
    return write_temp(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// Messages shown since the last clear.
inline std::vector<std::string> messages()
{
    std::vector<std::string> out;
    for (auto &m : td_msgbox_log()) out.push_back(m.text);
    return out;
}

// Gives each test an empty image record, the Huffman tree the CCITT decoders need and an empty
// message log, and frees the tiles at the end. A test that loads more than once frees plan itself
// in between.
class PlanImageTest : public ::testing::Test {
protected:
    PLANIMAGE plan{};
    void SetUp() override
    {
        // A program run in this process frees the trees as it ends.
        if (!mode_tree) {
            ASSERT_EQ(generate_huffmantree(), 1);
        }
        td_msgbox_autoanswer(1);
        td_msgbox_clear();
    }
    void TearDown() override { free_plantiles(&plan); }
};
