// Byte layouts of the undo records.
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "model/undo.h"
#include "tests/support/testenv.h"

namespace {

// Keeps NUL bytes, since the length is given, so a comparison also covers the padding behind a
// name. off + width must stay inside the buffer.
std::string field(const unsigned char *buf, int off, int width)
{
    return std::string((const char *)buf + off, (size_t)width);
}

// resize fills up with NULs, giving a name as it should stand in a fixed field: "FILE01" with
// width 21 is 6 characters and 15 NULs.
std::string padded(const char *s, int width)
{
    std::string out(s);
    out.resize((size_t)width, '\0');
    return out;
}

}  // namespace

// A kind-24 record as the fixture holds it: three NUL-padded 21-byte names.
TEST(UndoRecords, RenameMatchesItsFixture)
{
    UNDO_RENAME r = {};
    strcpy(r.file, "FILE03");
    strcpy(r.before, "NORTH WING");
    strcpy(r.after, "WING A");
    unsigned char buf[UNDO_RENAME_SIZE];
    undo_rename_encode(&r, buf);
    std::string want = read_file_bytes(fixture_path("undo/rename.bin"));
    // Must stop the test on a mismatch, because the decode below reads a whole record from want
    // and would run past a shorter file.
    ASSERT_EQ(want.size(), (size_t)UNDO_RENAME_SIZE);
    EXPECT_EQ(std::string((const char *)buf, sizeof buf), want);
    UNDO_RENAME back;
    undo_rename_decode((const unsigned char *)want.data(), &back);
    EXPECT_STREQ(back.before, "NORTH WING");
    EXPECT_STREQ(back.after, "WING A");
}

TEST(UndoRecords, AddSectionFieldsSitAtTheirOffsets)
{
    std::unique_ptr<UNDO_ADDROOF> r(new UNDO_ADDROOF());
    strcpy(r->file, "FILE01");
    strcpy(r->parent, "FILE00");
    strcpy(r->sec_before, "SEC1.TMP");
    strcpy(r->sec_after, "SEC2.TMP");
    strcpy(r->shp, "SHP3.TMP");
    // Longer than the field: cut to 20 characters and a NUL.
    strcpy(r->name, "A NAME OF TWENTY-FIVE CH");
    // The count is 3, yet slot 200 is filled as well: the check at 847 + 200 * 16 shows that
    // encode writes point slots beyond the count.
    r->npnts = 3;
    r->pnts[0] = {1.5, -2.0};
    r->pnts[2] = {100.0, 0.25};
    r->pnts[200] = {-1.0, -1.0};
    // One byte more than the record, holding a marker that encode must leave alone.
    std::unique_ptr<unsigned char[]> buf(new unsigned char[UNDO_ADDROOF_SIZE + 1]);
    buf[UNDO_ADDROOF_SIZE] = 0xAB;
    undo_addroof_encode(r.get(), buf.get());
    EXPECT_EQ(buf[UNDO_ADDROOF_SIZE], 0xAB);  // nothing past the record
    // Each offset is the sum of the widths before it: 21 + 21 = 42, then three 260-byte fields
    // reach 822, the name ends at 843 and the 4-byte count at 847.
    EXPECT_EQ(field(buf.get(), 0, 21), padded("FILE01", 21));
    EXPECT_EQ(field(buf.get(), 21, 21), padded("FILE00", 21));
    EXPECT_EQ(field(buf.get(), 42, 260), padded("SEC1.TMP", 260));
    EXPECT_EQ(field(buf.get(), 302, 260), padded("SEC2.TMP", 260));
    EXPECT_EQ(field(buf.get(), 562, 260), padded("SHP3.TMP", 260));
    EXPECT_EQ(field(buf.get(), 822, 21), padded("A NAME OF TWENTY-FIV", 21));
    // The explicit length 4 is needed: without it the string would end at the first NUL of the
    // literal.
    EXPECT_EQ(field(buf.get(), 843, 4), std::string("\x03\0\0\0", 4));
    // 1.5 and -2.0 as little-endian doubles.
    EXPECT_EQ(field(buf.get(), 847, 16), std::string("\0\0\0\0\0\0\xF8\x3F\0\0\0\0\0\0\0\xC0", 16));
    EXPECT_EQ(field(buf.get(), 847 + 200 * 16, 16), std::string("\0\0\0\0\0\0\xF0\xBF\0\0\0\0\0\0\xF0\xBF", 16));

    std::unique_ptr<UNDO_ADDROOF> back(new UNDO_ADDROOF());
    undo_addroof_decode(buf.get(), back.get());
    EXPECT_STREQ(back->name, "A NAME OF TWENTY-FIV");
    EXPECT_STREQ(back->shp, "SHP3.TMP");
    EXPECT_EQ(back->npnts, 3);
    EXPECT_EQ(back->pnts[2].x, 100.0);
    EXPECT_EQ(back->pnts[2].y, 0.25);
}

// The prefix, the two-snapshot records and the large ones: each field where
// the record's order puts it, and a record round-trips.
TEST(UndoRecords, OtherLayoutsPutEachFieldInOrder)
{
    UNDOSHP s = {};
    strcpy(s.file, "FILE07");
    strcpy(s.before, "SHPA.TMP");
    strcpy(s.after, "SHPB.TMP");
    unsigned char b1[UNDOSHP_SIZE];
    undoshp_encode(&s, b1);
    // The prefix is 21 + 260 + 260 = 541 bytes when its three fields are packed without gaps.
    EXPECT_EQ(field(b1, 0, 21), padded("FILE07", 21));
    EXPECT_EQ(field(b1, 21, 260), padded("SHPA.TMP", 260));
    EXPECT_EQ(field(b1, 281, 260), padded("SHPB.TMP", 260));

    UNDO_SECTYPE t = {};
    strcpy(t.sec_before, "SECA.TMP");
    strcpy(t.sec_after, "SECB.TMP");
    t.what = 1;
    unsigned char b2[UNDO_SECTYPE_SIZE];
    undo_sectype_encode(&t, b2);
    EXPECT_EQ(field(b2, 260, 260), padded("SECB.TMP", 260));
    EXPECT_EQ(field(b2, 520, 4), std::string("\x01\0\0\0", 4));

    UNDO_SPLITROOF p = {};
    strcpy(p.newfile, "FILE09");
    strcpy(p.shp_new, "SHPN.TMP");
    strcpy(p.newname, "SPLIT");
    unsigned char b3[UNDO_SPLITROOF_SIZE];
    undo_splitroof_encode(&p, b3);
    EXPECT_EQ(field(b3, 21, 21), padded("FILE09", 21));
    // 1082 is 2 * 21 + 4 * 260, and the new name follows 260 bytes later at 1342.
    EXPECT_EQ(field(b3, 1082, 260), padded("SHPN.TMP", 260));
    EXPECT_EQ(field(b3, 1342, 21), padded("SPLIT", 21));

    std::unique_ptr<UNDO_SECTS> m(new UNDO_SECTS());
    strcpy(m->files[1], "FILE12");
    strcpy(m->sec_after, "SECZ.TMP");
    strcpy(m->shp[499], "SHPZ.TMP");
    strcpy(m->names[2], "EAST");
    m->what = 3;
    m->n = 500;
    std::unique_ptr<unsigned char[]> b4(new unsigned char[UNDO_SECTS_SIZE]);
    undo_sects_encode(m.get(), b4.get());
    EXPECT_EQ(field(b4.get(), 21, 21), padded("FILE12", 21));
    // The arrays take their full 500 slots: 500 * 21 + 260 = 10760 for sec_after, 11020 + 500 *
    // 260 = 141020 for names, and 141020 + 500 * 21 = 151520 for what and n.
    EXPECT_EQ(field(b4.get(), 10760, 260), padded("SECZ.TMP", 260));
    EXPECT_EQ(field(b4.get(), 11020 + 499 * 260, 260), padded("SHPZ.TMP", 260));
    EXPECT_EQ(field(b4.get(), 141020 + 2 * 21, 21), padded("EAST", 21));
    // Two little-endian ints in a row: what = 3, then n = 500, which is 0x01F4.
    EXPECT_EQ(field(b4.get(), 151520, 8), std::string("\x03\0\0\0\xF4\x01\0\0", 8));
    std::unique_ptr<UNDO_SECTS> back(new UNDO_SECTS());
    undo_sects_decode(b4.get(), back.get());
    EXPECT_EQ(back->n, 500);
    EXPECT_STREQ(back->shp[499], "SHPZ.TMP");
}
