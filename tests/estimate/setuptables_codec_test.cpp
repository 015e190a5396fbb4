// Record layouts: field offsets, byte order, terminators, padding.
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "estimate/setuptables_codec.h"

namespace {

// Writes two digits a byte, high half first, in memory order, so a little-endian 1001 (0x03e9)
// reads "e903".
std::string hex(const unsigned char *p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; i++) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

}  // namespace

// The item record is the id at 0, a 51-byte name at 2, a 51-byte abbreviation at 53, the kind at
// 104, two padding bytes and the colour at 108: 112 bytes in all.
TEST(SetupRecords, ItemLayout)
{
    ITEMDEF rec = {};
    rec.id = 1001;
    std::strcpy(rec.name, "Vent");
    std::strcpy(rec.abbrev, "VT");
    rec.geom = 3;
    rec.color = 0x0a0b0c0d;
    unsigned char b[ITEMDEF_SIZE];
    // A non-zero fill exposes bytes the encoder leaves untouched, above all the padding and the
    // rest of the name.
    std::memset(b, 0xee, sizeof b);
    encode_itemdef(&rec, b);
    EXPECT_EQ(hex(b, 7), "e90356656e7400");                   // id 1001, "Vent"
    EXPECT_EQ(hex(b + 53, 3), "565400");                      // "VT"
    EXPECT_EQ(hex(b + 104, 8), "030000000d0c0b0a");           // kind, padding, colour
    for (int i = 7; i < 53; i++) EXPECT_EQ(b[i], 0) << i;     // the rest of the name

    // Padding is ignored when read.
    b[106] = 0x55;
    ITEMDEF back;
    decode_itemdef(b, &back);
    EXPECT_EQ(back.id, 1001);
    EXPECT_STREQ(back.name, "Vent");
    EXPECT_STREQ(back.abbrev, "VT");
    EXPECT_EQ(back.geom, 3);
    EXPECT_EQ(back.color, 0x0a0b0c0d);
    EXPECT_EQ(back.next, nullptr);
}

// Edge types have no padding: 2 + 51 + 51 puts the colour at 104, already a multiple of four.
// Properties and materials are an id and a 52-byte name, 54 bytes. Id -1 is stored as ffff.
TEST(SetupRecords, EdgeTypeEdgePropertyAndMaterialLayouts)
{
    EDGETYPEDEF et = {};
    et.id = -1;
    std::strcpy(et.name, "Wall");
    std::strcpy(et.abbrev, "W");
    et.color = 7;
    unsigned char b[EDGETYPEDEF_SIZE];
    encode_edgetypedef(&et, b);
    EXPECT_EQ(hex(b, 7), "ffff57616c6c00");
    EXPECT_EQ(hex(b + 53, 2), "5700");
    EXPECT_EQ(hex(b + 104, 4), "07000000");

    EDGEPROPDEF ep = {};
    ep.id = 0x0102;
    std::strcpy(ep.name, "Cant");
    unsigned char c[EDGEPROPDEF_SIZE];
    encode_edgepropdef(&ep, c);
    EXPECT_EQ(hex(c, 7), "020143616e7400");

    MATDEF md = {};
    md.id = 9;
    std::strcpy(md.name, "OSB Board");
    unsigned char m[MATDEF_SIZE];
    encode_matdef(&md, m);
    EXPECT_EQ(hex(m, 12), "09004f534220426f61726400");
    EXPECT_EQ(m[53], 0);
}

TEST(SetupRecords, FullFieldsGetATerminatorAndTailsSurvive)
{
    // Every char field filled to its last byte: the last byte is cut.
    unsigned char item[ITEMDEF_SIZE];
    std::memset(item, 'A', sizeof item);
    ITEMDEF it;
    decode_itemdef(item, &it);
    EXPECT_EQ(std::strlen(it.name), 50u);
    EXPECT_EQ(std::strlen(it.abbrev), 50u);
    unsigned char out[ITEMDEF_SIZE];
    encode_itemdef(&it, out);
    unsigned char want[ITEMDEF_SIZE];
    std::memset(want, 'A', sizeof want);
    // Bytes 52 and 103 are the last of the name and the abbreviation, and 106 and 107 are the
    // padding. Everything else, kind and colour included, must come through unchanged.
    want[52] = want[103] = want[106] = want[107] = 0;
    EXPECT_EQ(hex(out, sizeof out), hex(want, sizeof want));

    unsigned char prop[EDGEPROPDEF_SIZE];
    std::memset(prop, 'B', sizeof prop);
    EDGEPROPDEF ep;
    decode_edgepropdef(prop, &ep);
    // The name field here is one byte longer than an item's, hence 51 and not 50.
    EXPECT_EQ(std::strlen(ep.name), 51u);

    // Bytes after a name's terminator are written back as they were read.
    unsigned char mat[MATDEF_SIZE] = {3, 0, 'A', 0, 'x', 'y', 'z'};
    MATDEF md;
    decode_matdef(mat, &md);
    unsigned char again[MATDEF_SIZE];
    encode_matdef(&md, again);
    EXPECT_EQ(hex(again, sizeof again), hex(mat, sizeof mat));
}
