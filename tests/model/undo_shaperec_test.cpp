// Byte layouts of the undo records of changes inside one section, against
// the fixtures of tests/fixtures/undo/make_shape_fixtures.py: the k-th
// number of a record is k (int16), 3k (int32), chr(64 + k) (char) or
// k + 0.5 (double).
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "model/undo.h"
#include "tests/support/testenv.h"

namespace {

// Decodes the fixture of the kind, checks its size and that encoding gives
// the same bytes again, and hands the record to check.
template <class T>
void against_fixture(int kind, int size, void (*encode)(const T *, unsigned char *),
                     void (*decode)(const unsigned char *, T *), const std::function<void(const T &)> &check)
{
    // One test runs many kinds through this helper, so a failure message needs the kind to tell
    // them apart.
    SCOPED_TRACE("kind " + std::to_string(kind));
    std::string want = read_file_bytes(fixture_path(("undo/shape_" + std::to_string(kind) + ".bin").c_str()));
    // A failed ASSERT returns from this helper, not from the test: the decode that would overrun a
    // short file is skipped, and the caller goes on to the next kind.
    ASSERT_EQ(want.size(), (size_t)size);
    std::unique_ptr<T> r(new T());
    decode((const unsigned char *)want.data(), r.get());
    // T must have a member shp with these three names. The fixtures share the same names, so they
    // are checked here and the callbacks deal with the numbers alone.
    EXPECT_STREQ(r->shp.file, "FILE07");
    EXPECT_STREQ(r->shp.before, "SHPB0001.TMP");
    EXPECT_STREQ(r->shp.after, "SHPA0002.TMP");
    // The marker fills the whole buffer, not just the extra byte. A byte that encode leaves
    // unwritten stays 0xAB and shows up as a difference from the fixture.
    std::vector<unsigned char> again((size_t)size + 1, 0xAB);
    encode(r.get(), again.data());
    EXPECT_EQ(again[(size_t)size], 0xAB);  // nothing past the record
    // Decoding and encoding could swap two fields of the same type in the same way and still pass
    // here. The values tested in check catch that, since they tie each tested field to its place.
    EXPECT_EQ(std::string((const char *)again.data(), (size_t)size), want);
    check(*r);
}

}  // namespace

TEST(UndoShapeRecords, ObjectsAndAreas)
{
    // The numbering starts after the names of the prefix. type is 1 and not 3, so it is an int16;
    // object, state and n are the int32 numbers 2 to 4. The points start at number 5, so pts[99].y
    // is number 5 + 199 = 204.
    against_fixture<UNDO_OBJ>(1, UNDO_OBJ_SIZE, undo_obj_encode, undo_obj_decode, [](const UNDO_OBJ &r) {
        EXPECT_EQ(r.type, 1);
        EXPECT_EQ(r.object, 6);
        EXPECT_EQ(r.state, 9);
        EXPECT_EQ(r.n, 12);
        EXPECT_EQ(r.pts[0].x, 5.5);
        EXPECT_EQ(r.pts[99].y, 204.5);
    });
    // Two ints come first, so p starts at number 3 and the y of its fourth point is number 3 + 7 =
    // 10.
    against_fixture<UNDO_ADDAREA>(2, UNDO_ADDAREA_SIZE, undo_addarea_encode, undo_addarea_decode,
                                  [](const UNDO_ADDAREA &r) {
                                      EXPECT_EQ(r.what, 3);
                                      EXPECT_EQ(r.shape, 6);
                                      EXPECT_EQ(r.p[3].y, 10.5);
                                  });
    // The char is number 1, chr(65) = 'A'. before takes numbers 2 to 9 and after 10 to 17, four
    // points each.
    against_fixture<UNDO_MANUALAREA>(4, UNDO_MANUALAREA_SIZE, undo_manualarea_encode, undo_manualarea_decode,
                                     [](const UNDO_MANUALAREA &r) {
                                         EXPECT_EQ(r.dir, 'A');
                                         EXPECT_EQ(r.before[0].x, 2.5);
                                         EXPECT_EQ(r.after[3].y, 17.5);
                                     });
    // last is stored ahead of first: last has numbers 2 and 3, first has 4 and 5. Swapping them
    // would still round-trip, but these values would change.
    against_fixture<UNDO_OPENCLOSE>(5, UNDO_OPENCLOSE_SIZE, undo_openclose_encode, undo_openclose_decode,
                                    [](const UNDO_OPENCLOSE &r) {
                                        EXPECT_EQ(r.state, 3);
                                        EXPECT_EQ(r.last.x, 2.5);
                                        EXPECT_EQ(r.first.y, 5.5);
                                    });
    // start and end are separate arrays of 250 points, not pairs: start takes numbers 3 to 502, so
    // end begins at 503 and finishes at 503 + 499 = 1002.
    against_fixture<UNDO_LOWALL>(8, UNDO_LOWALL_SIZE, undo_lowall_encode, undo_lowall_decode,
                                 [](const UNDO_LOWALL &r) {
                                     EXPECT_EQ(r.what, 3);
                                     EXPECT_EQ(r.n, 6);
                                     EXPECT_EQ(r.start[0].x, 3.5);
                                     EXPECT_EQ(r.end[0].x, 503.5);
                                     EXPECT_EQ(r.end[249].y, 1002.5);
                                 });
    // dx and dy stand between the count and the points, as numbers 4 and 5, which moves the last y
    // to 6 + 199 = 205.
    against_fixture<UNDO_MOVEITEM>(11, UNDO_MOVEITEM_SIZE, undo_moveitem_encode, undo_moveitem_decode,
                                   [](const UNDO_MOVEITEM &r) {
                                       EXPECT_EQ(r.type, 1);
                                       EXPECT_EQ(r.code, 6);
                                       EXPECT_EQ(r.n, 9);
                                       EXPECT_EQ(r.dx, 4.5);
                                       EXPECT_EQ(r.dy, 5.5);
                                       EXPECT_EQ(r.pts[99].y, 205.5);
                                   });
    // Both counts come before both arrays: before takes numbers 3 to 10, after 11 to 18.
    against_fixture<UNDO_AUTOAREA>(13, UNDO_AUTOAREA_SIZE, undo_autoarea_encode, undo_autoarea_decode,
                                   [](const UNDO_AUTOAREA &r) {
                                       EXPECT_EQ(r.n_before, 3);
                                       EXPECT_EQ(r.n_after, 6);
                                       EXPECT_EQ(r.after[3].y, 18.5);
                                   });
    // Four ints, then two arrays of 100 points: before is numbers 5 to 204 and after 205 to 404.
    against_fixture<UNDO_EDGEADJ>(21, UNDO_EDGEADJ_SIZE, undo_edgeadj_encode, undo_edgeadj_decode,
                                  [](const UNDO_EDGEADJ &r) {
                                      EXPECT_EQ(r.state_before, 3);
                                      EXPECT_EQ(r.state_after, 6);
                                      EXPECT_EQ(r.n_before, 9);
                                      EXPECT_EQ(r.n_after, 12);
                                      EXPECT_EQ(r.after[99].y, 404.5);
                                  });
    // Like kind 11 but without dx and dy, so the last y comes two numbers earlier, at 203 instead
    // of 205.
    against_fixture<UNDO_COPYITEM>(22, UNDO_COPYITEM_SIZE, undo_copyitem_encode, undo_copyitem_decode,
                                   [](const UNDO_COPYITEM &r) {
                                       EXPECT_EQ(r.type, 1);
                                       EXPECT_EQ(r.code, 6);
                                       EXPECT_EQ(r.n, 9);
                                       EXPECT_EQ(r.pts[99].y, 203.5);
                                   });
    // The four states come first and then the four counts, numbers 1 to 4 and 5 to 8, so n[0] is 3
    // * 5 = 15. The points start at 9 with 200 numbers to a row, which puts pts[1][0].x at 209 and
    // the last y at 9 + 799 = 808.
    against_fixture<UNDO_DUALADJ>(23, UNDO_DUALADJ_SIZE, undo_dualadj_encode, undo_dualadj_decode,
                                  [](const UNDO_DUALADJ &r) {
                                      EXPECT_EQ(r.state[3], 12);
                                      EXPECT_EQ(r.n[0], 15);
                                      EXPECT_EQ(r.n[3], 24);
                                      EXPECT_EQ(r.pts[1][0].x, 209.5);
                                      EXPECT_EQ(r.pts[3][99].y, 808.5);
                                  });
    // counts has 250 slots behind n, so its last one is number 251 and holds 753. before takes 500
    // numbers from 252 on, and after starts at 752 with 4 points for each of its 250 rows, ending
    // at 752 + 1999 = 2751.
    against_fixture<UNDO_EXPAREAS>(28, UNDO_EXPAREAS_SIZE, undo_expareas_encode, undo_expareas_decode,
                                   [](const UNDO_EXPAREAS &r) {
                                       EXPECT_EQ(r.n, 3);
                                       EXPECT_EQ(r.counts[249], 753);
                                       EXPECT_EQ(r.before[0].x, 252.5);
                                       EXPECT_EQ(r.after[0][0].x, 752.5);
                                       EXPECT_EQ(r.after[249][3].y, 2751.5);
                                   });
    against_fixture<UNDO_EDGEPROPS>(41, UNDO_EDGEPROPS_SIZE, undo_edgeprops_encode, undo_edgeprops_decode,
                                    [](const UNDO_EDGEPROPS &r) { EXPECT_EQ(r.what, 3); });
}

TEST(UndoShapeRecords, Crickets)
{
    // A char and then six points: p[5].y is number 2 + 11 = 13.
    against_fixture<UNDO_ADDCRIK>(3, UNDO_ADDCRIK_SIZE, undo_addcrik_encode, undo_addcrik_decode,
                                  [](const UNDO_ADDCRIK &r) {
                                      EXPECT_EQ(r.type, 'A');
                                      EXPECT_EQ(r.p[0].x, 2.5);
                                      EXPECT_EQ(r.p[5].y, 13.5);
                                  });
    // Four points to a row: crik[0] takes numbers 2 to 9, so crik[1] starts at 10. With 250 rows
    // the last y is number 2 + 1999 = 2001.
    against_fixture<UNDO_FULLSEQ>(10, UNDO_FULLSEQ_SIZE, undo_fullseq_encode, undo_fullseq_decode,
                                  [](const UNDO_FULLSEQ &r) {
                                      EXPECT_EQ(r.n, 3);
                                      EXPECT_EQ(r.crik[1][0].x, 10.5);
                                      EXPECT_EQ(r.crik[249][3].y, 2001.5);
                                  });
    // The seven points follow n, dx and dy, so they run from number 4 to 17.
    against_fixture<UNDO_MOVECRIK>(12, UNDO_MOVECRIK_SIZE, undo_movecrik_encode, undo_movecrik_decode,
                                   [](const UNDO_MOVECRIK &r) {
                                       EXPECT_EQ(r.n, 3);
                                       EXPECT_EQ(r.dx, 2.5);
                                       EXPECT_EQ(r.dy, 3.5);
                                       EXPECT_EQ(r.pts[6].y, 17.5);
                                   });
    // Seven points before and seven after: before takes numbers 3 to 16, after 17 to 30.
    against_fixture<UNDO_CRIKTYPE>(15, UNDO_CRIKTYPE_SIZE, undo_criktype_encode, undo_criktype_decode,
                                   [](const UNDO_CRIKTYPE &r) {
                                       EXPECT_EQ(r.n_before, 3);
                                       EXPECT_EQ(r.n_after, 6);
                                       EXPECT_EQ(r.after[0].x, 17.5);
                                       EXPECT_EQ(r.after[6].y, 30.5);
                                   });
    // No count or type precedes the points here: p starts at number 1, so its sixth y is number
    // 12.
    against_fixture<UNDO_RIDGE>(16, UNDO_RIDGE_SIZE, undo_ridge_encode, undo_ridge_decode,
                                [](const UNDO_RIDGE &r) { EXPECT_EQ(r.p[5].y, 12.5); });
    // Both set numbers come ahead of the points. p1 takes numbers 3 to 14 and p2 15 to 26, six
    // points each.
    against_fixture<UNDO_EXPLODE>(17, UNDO_EXPLODE_SIZE, undo_explode_encode, undo_explode_decode,
                                  [](const UNDO_EXPLODE &r) {
                                      EXPECT_EQ(r.set1, 3);
                                      EXPECT_EQ(r.set2, 6);
                                      EXPECT_EQ(r.p1[0].x, 3.5);
                                      EXPECT_EQ(r.p2[5].y, 26.5);
                                  });
    // One int, then six points before (numbers 2 to 13) and six after (14 to 25).
    against_fixture<UNDO_WACRIK>(18, UNDO_WACRIK_SIZE, undo_wacrik_encode, undo_wacrik_decode,
                                 [](const UNDO_WACRIK &r) {
                                     EXPECT_EQ(r.variant, 3);
                                     EXPECT_EQ(r.before[0].x, 2.5);
                                     EXPECT_EQ(r.after[5].y, 25.5);
                                 });
    // Seven points again, but with just the count in front of them, so the last y is number 15 and
    // not 17 as in kind 12.
    against_fixture<UNDO_COPYCRIK>(19, UNDO_COPYCRIK_SIZE, undo_copycrik_encode, undo_copycrik_decode,
                                   [](const UNDO_COPYCRIK &r) {
                                       EXPECT_EQ(r.n, 3);
                                       EXPECT_EQ(r.pts[6].y, 15.5);
                                   });
    // crik is an array of ints here, not of points: its 250 slots are numbers 2 to 251, and the
    // last holds 3 * 251 = 753.
    against_fixture<UNDO_MULTWA>(38, UNDO_MULTWA_SIZE, undo_multwa_encode, undo_multwa_decode,
                                 [](const UNDO_MULTWA &r) {
                                     EXPECT_EQ(r.n, 3);
                                     EXPECT_EQ(r.crik[0], 6);
                                     EXPECT_EQ(r.crik[249], 753);
                                 });
}

// The points kinds: the sub-kind the menu label reads sits at byte 605.
TEST(UndoShapeRecords, Points)
{
    // The two boxes are eight doubles, numbers 1 to 8, so the first int is number 9 with the value
    // 27. Four ints follow one another before centre1 starts at number 13.
    against_fixture<UNDO_DELPNT>(25, UNDO_DELPNT_SIZE, undo_delpnt_encode, undo_delpnt_decode,
                                 [](const UNDO_DELPNT &r) {
                                     EXPECT_EQ(r.box_before.xmin, 1.5);
                                     EXPECT_EQ(r.box_after.ymax, 8.5);
                                     EXPECT_EQ(r.what, 27);
                                     EXPECT_EQ(r.centre_gone, 30);
                                     EXPECT_EQ(r.endarc_gone, 33);
                                     EXPECT_EQ(r.startarc_gone, 36);
                                     EXPECT_EQ(r.centre1.x, 13.5);
                                     EXPECT_EQ(r.marker2.y, 20.5);
                                     EXPECT_EQ(r.next.y, 26.5);
                                 });
    // Two ints follow the boxes where kind 25 has four, so the points start at number 11. what is
    // still number 9, which keeps it at the same byte as in the other two kinds.
    against_fixture<UNDO_ADJPNT>(26, UNDO_ADJPNT_SIZE, undo_adjpnt_encode, undo_adjpnt_decode,
                                 [](const UNDO_ADJPNT &r) {
                                     EXPECT_EQ(r.what, 27);
                                     EXPECT_EQ(r.pcase, 30);
                                     EXPECT_EQ(r.old_pt.x, 11.5);
                                     EXPECT_EQ(r.new_c2.y, 22.5);
                                     EXPECT_EQ(r.b.y, 30.5);
                                 });
    // Starts like kind 26: the boxes, what, one more int, then points from number 11 on.
    against_fixture<UNDO_ADDPNT>(27, UNDO_ADDPNT_SIZE, undo_addpnt_encode, undo_addpnt_decode,
                                 [](const UNDO_ADDPNT &r) {
                                     EXPECT_EQ(r.what, 27);
                                     EXPECT_EQ(r.ins, 30);
                                     EXPECT_EQ(r.added.x, 11.5);
                                     EXPECT_EQ(r.marker.y, 18.5);
                                 });
    // Checks the raw file and not the struct, because a reader that goes by the byte offset
    // depends on it: 541 bytes of prefix and 8 doubles of 8 bytes make 605.
    std::string fix = read_file_bytes(fixture_path("undo/shape_25.bin"));
    // 605 + 4 bytes must be there, since substr throws when it starts past the end.
    ASSERT_GE(fix.size(), 609u);
    EXPECT_EQ(fix.substr(605, 4), std::string("\x1b\0\0\0", 4));
}

namespace {

// Used for records checked without the shp prefix. It hands back the decoded record in place of
// calling a check, and leaves the file's bytes in *bytes so that the caller can also test raw
// offsets.
template <class T>
std::unique_ptr<T> roundtrip(int kind, int size, void (*encode)(const T *, unsigned char *),
                             void (*decode)(const unsigned char *, T *), std::string *bytes)
{
    *bytes = read_file_bytes(fixture_path(("undo/shape_" + std::to_string(kind) + ".bin").c_str()));
    EXPECT_EQ(bytes->size(), (size_t)size);
    std::unique_ptr<T> r(new T());
    // ASSERT needs a void function, so the size is tested again here. On a mismatch the caller
    // gets a zeroed record, never a null pointer, and decode does not read a short buffer.
    if (bytes->size() != (size_t)size) return r;
    decode((const unsigned char *)bytes->data(), r.get());
    std::vector<unsigned char> again((size_t)size);
    encode(r.get(), again.data());
    EXPECT_EQ(std::string((const char *)again.data(), (size_t)size), *bytes);
    return r;
}

}  // namespace

// Erase All, Move/Rotate Section and Stretch; kind 31's sub-kind sits at
// byte 302500, where the menu label reads it.
TEST(UndoShapeRecords, EraseAllAndManySections)
{
    std::string bytes;
    auto e = roundtrip<UNDO_ERASEALL>(33, UNDO_ERASEALL_SIZE, undo_eraseall_encode, undo_eraseall_decode, &bytes);
    EXPECT_STREQ(e->file, "FILE07");
    EXPECT_STREQ(e->shp_after, "SHPA");
    EXPECT_STREQ(e->dim_before, "DIMB");
    EXPECT_STREQ(e->hlp_after, "HLPA");
    // The two values are numbers 1 and 7, so the entries lie six slots apart in erased.
    EXPECT_EQ(e->erased[ERASED_DRAINS], 3);
    EXPECT_EQ(e->erased[ERASED_HELPLINES], 21);

    auto m = roundtrip<UNDO_MOVESECT>(31, UNDO_MOVESECT_SIZE, undo_movesect_encode, undo_movesect_decode, &bytes);
    EXPECT_STREQ(m->s.files[0], "F0");
    EXPECT_STREQ(m->s.files[499], "F499");
    EXPECT_STREQ(m->s.shp_before[499], "B499");
    EXPECT_STREQ(m->s.shp_after[7], "A7");
    // The boxes are stored by side and then by section: box_before[1][0] is 500 numbers after
    // box_before[0][0], not one. Two boxes of 4 * 500 doubles end at number 4000.
    EXPECT_EQ(m->s.box_before[0][0], 1.5);
    EXPECT_EQ(m->s.box_before[1][0], 501.5);
    EXPECT_EQ(m->s.box_after[3][499], 4000.5);
    // Number 4001, times 3. The points start at 4004; before has 201 of them, up to 4405, and
    // after runs from 4406 to 4807.
    EXPECT_EQ(m->what, 12003);
    EXPECT_EQ(m->n, 12006);
    EXPECT_EQ(m->npnts, 12009);
    EXPECT_EQ(m->before[0].x, 4004.5);
    EXPECT_EQ(m->after[200].y, 4807.5);
    // 500 * 21 bytes of files, 2 * 500 * 260 of shape names and 4000 * 8 of boxes make 302500. The
    // four bytes are 12003, or 0x2EE3, low byte first.
    EXPECT_EQ(bytes.substr(302500, 4), std::string("\xe3\x2e\0\0", 4));

    // Begins with the same s part as kind 31, so n comes right after the 4000 box numbers as
    // number 4001.
    auto s = roundtrip<UNDO_STRETCH>(37, UNDO_STRETCH_SIZE, undo_stretch_encode, undo_stretch_decode, &bytes);
    EXPECT_STREQ(s->s.files[3], "F3");
    EXPECT_EQ(s->s.box_after[0][0], 2001.5);
    EXPECT_EQ(s->n, 12003);
}
