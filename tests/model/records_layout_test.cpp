// Byte layouts of the store's records against small fixtures.
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "model/lebytes.h"
#include "model/records.h"
#include "tests/support/testenv.h"

namespace {

// Uses EXPECT because the fatal ASSERT macros need a function returning void. An empty fixture is
// reported by name but still returned.
std::string fixture(const char *name)
{
    std::string b = read_file_bytes(fixture_path((std::string("records/") + name).c_str()));
    EXPECT_FALSE(b.empty()) << name;
    return b;
}

// The pointer borrows the string's buffer, so it must be taken again once the string is
// reassigned.
const unsigned char *bytes(const std::string &s) { return (const unsigned char *)s.data(); }

}  // namespace

// The round trip compares whole records, so a stored byte that the struct fails to carry shows up.
// The field checks are needed too, since a swap made in both decoder and encoder would still
// round-trip.
TEST(RecordsLayout, SecrecRootAndVoidRoundTrip)
{
    std::string b = fixture("secrec_root.bin");
    ASSERT_EQ(b.size(), (size_t)SECREC_SIZE);
    SECREC r;
    secrec_decode(bytes(b), &r);
    EXPECT_EQ(r.index, 0);
    EXPECT_EQ(r.infindex, 0);
    EXPECT_EQ(r.next, -1);
    EXPECT_EQ(r.child, -1);
    EXPECT_EQ(r.xmin, -1.0);
    EXPECT_EQ(r.ymax, -1.0);
    EXPECT_EQ(r.kind, '0');
    EXPECT_EQ(r.flags, 0x40);
    EXPECT_STREQ(r.name, "PROJECT");
    EXPECT_STREQ(r.file, "FILE00");
    unsigned char out[SECREC_SIZE];
    secrec_encode(&r, out);
    EXPECT_EQ(0, memcmp(out, b.data(), SECREC_SIZE));

    // The four extents differ here, so mixed-up fields show that the root's equal -1.0 values
    // would hide.
    b = fixture("secrec_void.bin");
    secrec_decode(bytes(b), &r);
    EXPECT_EQ(r.index, 7);
    EXPECT_EQ(r.infindex, 5);
    EXPECT_EQ(r.next, 9);
    EXPECT_EQ(r.xmin, 100.5);
    EXPECT_EQ(r.ymin, 200.25);
    EXPECT_EQ(r.xmax, 300.0);
    EXPECT_EQ(r.ymax, 400.75);
    EXPECT_EQ(r.kind, '1');
    EXPECT_EQ(r.flags, 0x41);
    EXPECT_STREQ(r.name, "VOID A");
    EXPECT_STREQ(r.file, "FILE07");
    secrec_encode(&r, out);
    EXPECT_EQ(0, memcmp(out, b.data(), SECREC_SIZE));
}

TEST(RecordsLayout, TextFieldsAlwaysEndInsideTheirField)
{
    unsigned char raw[SECREC_SIZE];
    // No zero byte anywhere, so the terminator has to come from the decoder.
    memset(raw, 'A', sizeof raw);
    SECREC r;
    secrec_decode(raw, &r);
    EXPECT_EQ(strlen(r.name), 20u);
    EXPECT_EQ(strlen(r.file), 20u);

    unsigned char inf[INFREC_SIZE];
    // The same fill makes the stored property count 0x4242, or 16962, far above the 20 ids a side
    // can hold.
    memset(inf, 'B', sizeof inf);
    INFREC i;
    infrec_decode(inf, &i);
    EXPECT_EQ(strlen(i.tap_ltr), 255u);
    EXPECT_EQ(strlen(i.crik_ltr), 255u);
    EXPECT_EQ(strlen(i.defedge.upper.restext), 21u);
    // A property count beyond the id array is cut to the array.
    EXPECT_EQ(i.defedge.upper.nprops, 20);
}

TEST(RecordsLayout, EdgePropertyCountIsBounded)
{
    struct Case { int16_t stored; int16_t read; } cases[] = {{-5, 0}, {0, 0}, {7, 7}, {20, 20}, {21, 20}, {32767, 20}};
    for (auto c : cases) {
        unsigned char raw[EDGESIDE_SIZE] = {};
        // Low byte first: -5 is stored as FB FF and must read as 0, while 21 is stored as 15 00
        // and must read as 20.
        raw[16] = (unsigned char)(c.stored & 0xFF);
        raw[17] = (unsigned char)((uint16_t)c.stored >> 8);
        EDGESIDE s;
        edgeside_decode(raw, &s);
        EXPECT_EQ(s.nprops, c.read) << c.stored;
    }
}

// Every field of a side read from its own bytes, the reserved text cut
// to its width when the file leaves it unended.
TEST(RecordsLayout, EdgeSideFieldsComeFromTheirOwnBytes)
{
    unsigned char raw[EDGESIDE_SIZE];
    // Steps of 7 modulo 256 repeat no value within 256 bytes, so a field read from a shifted
    // offset gets different bytes. Byte 0 is 1 and byte 8 is 57.
    for (int i = 0; i < EDGESIDE_SIZE; i++) raw[i] = (unsigned char)(i * 7 + 1);
    raw[16] = 5, raw[17] = 0;  // a count in range
    // Fills all 22 bytes of the text, leaving no terminator; 21 characters may survive.
    memset(raw + 58, 'A', 22);
    EDGESIDE s;
    edgeside_decode(raw, &s);
    EXPECT_EQ(s.edgetype, (int16_t)le_get16(raw));
    // The doubles are compared as bytes because an arbitrary pattern could be a NaN, which never
    // equals itself.
    EXPECT_EQ(memcmp(&s.height, raw + 8, 8), 0);
    EXPECT_EQ(s.nprops, 5);
    // All id slots are read, including those beyond the count of 5.
    for (int i = 0; i < EDGE_MAXPROPS; i++) EXPECT_EQ(s.props[i], (int16_t)le_get16(raw + 18 + 2 * i)) << i;
    EXPECT_EQ(std::string(s.restext), std::string(21, 'A'));
    EXPECT_EQ(memcmp(&s.resval1, raw + 80, 8), 0);
    EXPECT_EQ(memcmp(&s.resval2, raw + 88, 8), 0);
}

TEST(RecordsLayout, DefaultInfrecMatchesTheTable)
{
    std::string b = fixture("infrec_default.bin");
    ASSERT_EQ(b.size(), (size_t)INFREC_SIZE);
    INFREC d;
    infrec_default(&d);
    unsigned char out[INFREC_SIZE];
    infrec_encode(&d, out);
    // Comparing byte by byte names the first wrong offset, which a single memcmp could not.
    for (int i = 0; i < INFREC_SIZE; i++) ASSERT_EQ(out[i], (unsigned char)b[i]) << "offset " << i;
    INFREC r;
    // Decodes the fixture rather than the encoder's output, so the decoder is checked on its own.
    infrec_decode(bytes(b), &r);
    EXPECT_EQ(r.scale, 8.0f);
    EXPECT_EQ(r.crfill_opts, 0x05);
    EXPECT_EQ(r.thml.width, 4.0f);
    EXPECT_EQ(r.extra694, 1);
    EXPECT_EQ(r.ins[2].mat, -1);
    EXPECT_EQ(r.defedge.lower.edgetype, -1);
    EXPECT_EQ(r.defedge.lower.resval2, -31.0);
}

// Sets a few fields to values unlike the defaults and looks for them at fixed offsets, which
// catches a layout shift that encoder and decoder share.
TEST(RecordsLayout, InfrecFieldsLandAtTheirOffsets)
{
    INFREC r;
    infrec_default(&r);
    r.tap_opts = 0x21;
    strcpy(r.crik_ltr, "STD4");
    r.thml.opts = 0x03;
    r.slope = 0.25f;
    r.ins[1].thick = 1.5;
    r.ins[1].flags = 0x02;
    r.defedge.lower.edgetype = 9;
    unsigned char b[INFREC_SIZE];
    infrec_encode(&r, b);
    EXPECT_EQ(b[266], 0x21);
    // Five bytes, so the terminating zero is checked as well.
    EXPECT_EQ(0, memcmp(b + 294, "STD4", 5));
    EXPECT_EQ(b[676], 0x03);
    EXPECT_EQ(b[677], 0);
    double thick;
    memcpy(&thick, b + 720, 8); // the test machine is little-endian
    EXPECT_EQ(thick, 1.5);
    EXPECT_EQ(b[728], 0x02);
    EXPECT_EQ(b[848], 9);
    INFREC back;
    infrec_decode(b, &back);
    EXPECT_EQ(back.slope, 0.25f);
    EXPECT_STREQ(back.crik_ltr, "STD4");
}

TEST(RecordsLayout, ShapeHeaderAndRecordRoundTrip)
{
    std::string h = fixture("shphdr_sample.bin");
    ASSERT_EQ(h.size(), (size_t)SHPHDR_SIZE);
    SHPHDR hdr;
    shphdr_decode(bytes(h), &hdr);
    EXPECT_EQ(hdr.count, 3);
    // -1 marks a list without records, whereas head 0 is a real link to the first record.
    EXPECT_EQ(hdr.head[0], 0);
    EXPECT_EQ(hdr.head[1], -1);
    EXPECT_EQ(hdr.head[2], 2);
    EXPECT_EQ(hdr.view[0][0], 1200.0);
    EXPECT_EQ(hdr.view[1][1], 90.0);
    unsigned char out[SHPHDR_SIZE];
    shphdr_encode(&hdr, out);
    EXPECT_EQ(0, memcmp(out, h.data(), SHPHDR_SIZE));

    std::string b = fixture("shprec_sample.bin");
    ASSERT_EQ(b.size(), (size_t)SHPREC_SIZE);
    SHPREC r;
    shprec_decode(bytes(b), &r);
    EXPECT_EQ(r.index, 4);
    EXPECT_EQ(r.x, 1500.5);
    EXPECT_EQ(r.y, 2250.0);
    EXPECT_EQ(r.attr, 17);
    EXPECT_EQ(r.edge.upper.edgetype, 3);
    EXPECT_EQ(r.edge.upper.height, 6.5);
    EXPECT_EQ(r.edge.upper.nprops, 3);
    EXPECT_EQ(r.edge.upper.props[2], 13);
    EXPECT_EQ(r.edge.lower.edgetype, -1);
    // The links are record indexes, not byte offsets: record 4 sits between 3 and 5.
    EXPECT_EQ(r.next, 5);
    EXPECT_EQ(r.prev, 3);
    unsigned char rout[SHPREC_SIZE];
    shprec_encode(&r, rout);
    EXPECT_EQ(0, memcmp(rout, b.data(), SHPREC_SIZE));
}
