// "DIMEN.D80": its layout as an independent reader sees it, the walks,
// the slot of a new record, damaged and unreadable files; the record copy
// and the dimension text rule.
#include <gtest/gtest.h>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "model/project.h"
#include "platform/testdrv.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/sectfixture.h"
#include "tests/support/writefault.h"
#include "tests/view/annot_support.h"
#include "view/annot.h"
#include "view/transform.h"

namespace {

// -1 for a missing file keeps it apart from an empty one, which gives 0.
long file_size(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

std::vector<int> walk(int kind)
{
    std::vector<int> slots;
    DIMREC r;
    // The cap of ten turns a walk that never ends into a wrong list, which fails the comparison
    // instead of hanging the test.
    for (int ok = d_first_rec(&r, kind); ok == 0 && slots.size() < 10; ok = d_next_rec(&r, kind))
        slots.push_back(r.index);
    return slots;
}

DIMREC dimension(double x1, double y1, double x2, double y2, const char *text)
{
    DIMREC r = {};
    r.kind = ANNOT_DIMENSION;
    r.state = DIM_LIVE;
    r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
    snprintf(r.text, sizeof r.text, "%s", text);
    return r;
}

int reads_seen;
void count_reads(int op, int) { reads_seen += op == STORE_IO_READ; }

// Gives each test a new project named after the test. Reports are forgotten at the start because
// repeated failures on one file give a single message, and one held back on account of an earlier
// test would upset the log checks.
class AnnotFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        sectfix_newproject(::testing::UnitTest::GetInstance()->current_test_info()->name());
        store_forget_reports();
    }
    void TearDown() override
    {
        // Some tests have closed the file already, so d_cls must bear a call with nothing open.
        d_cls();
        wf_clear();
        store_io_hook = nullptr;
        // Gives access back when a failed ASSERT leaves the unreadable-file test while the mode is
        // still 0.
        chmod(dimen_path().c_str(), 0600);
        td_msgbox_clear();
        sectfix_closeproject();
    }
};

}  // namespace

TEST_F(AnnotFile, MissingFileIsCreatedEmptyAndTheFirstRecordLandsAtByteFour)
{
    ASSERT_EQ(file_size(dimen_path()), -1);
    ASSERT_GE(d_open(), 0);
    EXPECT_EQ(file_size(dimen_path()), 0);
    for (int kind : {ANNOT_DIMENSION, ANNOT_NOTE, ANNOT_ARROW}) EXPECT_TRUE(walk(kind).empty()) << kind;
    EXPECT_EQ(d_free_slot(), 0);
    DIMREC r = dimension(1.5, -2.25, 1e6, 0.125, "12' 3\"");
    r.index = 77;  // the slot written wins
    EXPECT_EQ(d_put_rec(d_free_slot(), &r), 0);
    d_cls();
    // 68 is the four-byte head plus one 64-byte record. In the dump below, 313227203322 is the hex
    // of the six characters of the text, and the 36 zeros are the other 18 of its 24 bytes.
    EXPECT_EQ(file_size(dimen_path()), 68);
    // The reserved head reads as zero; bytes 6-7 are written 0.
    EXPECT_EQ(dimen_dump(), "head 00000000 size 68\n0 0 48 0 0000 1.5 -2.25 1e+06 0.125 313227203322" +
                                std::string(36, '0') + "\n");
    EXPECT_TRUE(td_msgbox_log().empty());
}

TEST_F(AnnotFile, DeletedSlotTakesTheNewRecordAndWalksSkipIt)
{
    dimen_fixture();
    ASSERT_GE(d_open(), 0);
    EXPECT_EQ(walk(ANNOT_DIMENSION), (std::vector<int>{0, 2}));
    EXPECT_EQ(walk(ANNOT_NOTE), (std::vector<int>{3}));
    EXPECT_EQ(walk(ANNOT_ARROW), (std::vector<int>{4}));
    // The deleted slot is offered before the end of the file.
    EXPECT_EQ(d_free_slot(), 1);
    DIMREC r = dimension(0, 0, 10, 0, "NEW");
    EXPECT_EQ(d_put_rec(d_free_slot(), &r), 0);
    EXPECT_EQ(walk(ANNOT_DIMENSION), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(d_free_slot(), 5);  // every slot live: just past the end
    // A negative slot is refused before the file is touched.
    reads_seen = 0;
    store_io_hook = count_reads;
    DIMREC out;
    EXPECT_EQ(d_get_rec(-1, &out), -1);
    EXPECT_EQ(d_get_rec(5, &out), -1);  // past the end
    // Only slot 5 got as far as a read; slot -1 added none.
    EXPECT_EQ(reads_seen, 1);
    EXPECT_EQ(d_put_rec(-1, &r), -1);
    d_cls();
    // Reusing slot 1 did not lengthen the file: five slots still make 4 + 320 = 324 bytes.
    EXPECT_EQ(file_size(dimen_path()), 4 + 5 * 64);
}

TEST_F(AnnotFile, OpenInsideAnOpenFileSharesItsDescriptor)
{
    dimen_fixture();
    int fd = d_open();
    ASSERT_GE(fd, 0);
    DIMREC r;
    ASSERT_EQ(d_first_rec(&r, ANNOT_DIMENSION), 0);
    // A full redraw in the middle of a command's walk.
    EXPECT_EQ(d_open(), fd);
    // This walk runs to its end with its own record, so the outer walk can go on to slot 2 only if
    // the inner one does not move its position.
    EXPECT_EQ(walk(ANNOT_DIMENSION), (std::vector<int>{0, 2}));
    // Opens nest: this close matches the inner open and leaves the file usable. The second close
    // below ends the outer one, after which d_get_rec gives -1.
    d_cls();
    ASSERT_EQ(d_next_rec(&r, ANNOT_DIMENSION), 0);
    EXPECT_EQ(r.index, 2);
    d_cls();
    EXPECT_EQ(d_get_rec(0, &r), -1);
    EXPECT_TRUE(td_msgbox_log().empty());
}

TEST_F(AnnotFile, ArrowTextIsTwentyZeroBytesAndTextsEndInANul)
{
    dimen_fixture(true);
    ASSERT_GE(d_open(), 0);
    DIMREC r;
    // A successful d_get_rec returns the record size, 64. The damaged text has no NUL of its own,
    // so the read has to end it: 23 letters stay and the last byte becomes 0.
    ASSERT_EQ(d_get_rec(3, &r), 64);
    EXPECT_EQ(std::string(r.text), std::string(23, 'N'));
    ASSERT_EQ(d_get_rec(4, &r), 64);
    // A NaN coordinate does not make the read fail; the code that uses the point has to cope with
    // it.
    EXPECT_TRUE(std::isnan(r.x2));
    for (int i = 0; i < DIM_TEXTLEN; i++) EXPECT_EQ(r.text[i], 0);
}

TEST_F(AnnotFile, WrongIndexFieldsNeitherHangAWalkNorRedirectAWrite)
{
    dimen_fixture(true);  // slot 2 says 0, slot 3 says 1, slot 4 says -5
    ASSERT_GE(d_open(), 0);
    EXPECT_EQ(walk(ANNOT_DIMENSION), (std::vector<int>{0, 2}));
    EXPECT_EQ(walk(ANNOT_ARROW), (std::vector<int>{4}));
    DIMREC r;
    ASSERT_EQ(d_first_rec(&r, ANNOT_DIMENSION), 0);
    ASSERT_EQ(d_next_rec(&r, ANNOT_DIMENSION), 0);
    // The walk gives the slot it read, 2, and not the 0 stored in that record. The write below
    // goes to r.index, so the stored value would have hit slot 0.
    ASSERT_EQ(r.index, 2);
    r.state = DIM_DELETED;
    EXPECT_EQ(d_put_rec(r.index, &r), 0);
    d_cls();
    std::string dump = dimen_dump();
    // The third column is the state, 48 for live and 49 for deleted. The first record must still
    // be live, and only the one at slot 2 may have changed.
    EXPECT_NE(dump.find("\n0 0 48 0 0000 300 50 100 50 "), std::string::npos) << dump;
    EXPECT_NE(dump.find("\n2 0 49 2 0000 380 220 380 120 "), std::string::npos) << dump;
}

TEST_F(AnnotFile, UnreadableFileIsReportedAndKeptWhole)
{
    dimen_fixture();
    long size = file_size(dimen_path());
    if (geteuid() != 0) {
        chmod(dimen_path().c_str(), 0);
        EXPECT_EQ(d_open(), -1);
        ASSERT_EQ(td_msgbox_log().size(), 1u);
        EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(d_open): " + dimen_path() + " > Permission denied");
        EXPECT_EQ(file_size(dimen_path()), size);
        chmod(dimen_path().c_str(), 0600);
        td_msgbox_clear();
        // Without this the folder case below, which has the same path, could find its message
        // already given and stay silent.
        store_forget_reports();
    }
    // Root opens a mode-000 file; a folder of that name fails for anyone.
    unlink(dimen_path().c_str());
    ASSERT_EQ(mkdir(dimen_path().c_str(), 0700), 0);
    EXPECT_EQ(d_open(), -1);
    EXPECT_TRUE(walk(ANNOT_DIMENSION).empty());
    // The redraw passes meet the same file three times: one message.
    EXPECT_EQ(d_open(), -1);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(d_open): " + dimen_path() + " > Is a directory");
    struct stat st;
    EXPECT_TRUE(stat(dimen_path().c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    rmdir(dimen_path().c_str());
}

TEST_F(AnnotFile, FolderWhereTheFileCannotBeCreatedGivesTheCreateMessage)
{
    // Points the project path at a folder that does not exist. d_open finds no file and tries to
    // create one, so the message comes from d_crt.
    snprintf(proj_name, sizeof proj_name, "GONE");
    EXPECT_EQ(d_open(), -1);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(d_crt): " + dimen_path() + " > No such file or directory");
    for (int kind : {ANNOT_DIMENSION, ANNOT_NOTE, ANNOT_ARROW}) EXPECT_TRUE(walk(kind).empty());
    DIMREC out;
    EXPECT_EQ(d_get_rec(0, &out), -1);
    d_cls();
    // The name goes back before TearDown, which builds the file's path from it and closes the
    // project.
    snprintf(proj_name, sizeof proj_name, "ROOF1");
}

TEST_F(AnnotFile, FailedWriteIsReportedAndReturnsMinusOne)
{
    dimen_fixture();
    ASSERT_GE(d_open(), 0);
    // Armed after the fixture is written and the file is open, so the record write is what fails.
    // ENOSPC supplies the end of the expected message.
    wf_refuse_all(ENOSPC);
    DIMREC r = dimension(0, 0, 10, 0, "X");
    EXPECT_EQ(d_put_rec(1, &r), -1);
    wf_clear();
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(d_put_rec): No space left on device");
    DIMREC back;
    // Slot 1 must still hold the deleted record, so the failed write changed nothing in its state.
    ASSERT_EQ(d_get_rec(1, &back), 64);
    EXPECT_EQ(back.state, DIM_DELETED);
}

TEST(AnnotText, CopiesKeepArrowBytesAndCutTextsToNineteen)
{
    DIMREC arrow = {};
    arrow.kind = ANNOT_ARROW;
    // A zero at byte 3 with letters after it shows whether the copy stops at a NUL. Arrow text is
    // copied as 20 raw bytes, and byte 20 of the target stays as it was.
    for (int i = 0; i < DIM_TEXTLEN; i++) arrow.text[i] = (char)(i == 3 ? 0 : 'a' + i);
    arrow.index = 4, arrow.state = DIM_LIVE, arrow.x1 = 1, arrow.y1 = 2, arrow.x2 = 3, arrow.y2 = 4;
    DIMREC dst;
    memset(&dst, 'z', sizeof dst);
    copy_dimrec(&dst, &arrow);
    EXPECT_EQ(memcmp(dst.text, arrow.text, 20), 0);  // past the NUL too
    EXPECT_EQ(dst.text[20], 'z');
    EXPECT_EQ(dst.index, 4);
    EXPECT_EQ(dst.y2, 4);
    char buf[DIM_TEXTMAX + 4];
    memset(buf, 'z', sizeof buf);
    // 23 letters go in; 19 and a NUL come out, filling bytes 0 to 19, so the filler at byte 20
    // must survive.
    copy_dimentext(buf, "ABCDEFGHIJKLMNOPQRSTUVW", ANNOT_NOTE);
    EXPECT_EQ(std::string(buf), "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(buf[20], 'z');
}

TEST(AnnotText, DimensionTextByUnitType)
{
    // Inches round to whole numbers and carry: 10 ft 11.5 in becomes 11' 0" and not 10' 12". A
    // negative length has the sign on both parts, and unit 7 falls back to feet and inches. Metric
    // rows use 0.3048 m to the foot, so 10.5 ft is 3.2004 m, cut to the digits shown.
    struct Case {
        int unit;
        double feet;
        const char *want;
    } cases[] = {
        {0, 10.5, "10' 6\""},  {0, 10.0 + 11.5 / 12, "11' 0\""}, {0, 0.0, "0' 0\""},
        {0, -1.5, "-1' -6\""}, {7, 2.25, "2' 3\""},               {1, 10.5, "10.50 ft"},
        {2, 10.5, "3.200 M"},  {3, 10.5, "320.0 cm"},             {4, 10.5, "3200 mm"},
    };
    int saved = dimen_unittype;
    for (const Case &c : cases) {
        dimen_unittype = c.unit;
        char text[32];
        dimension_text(c.feet, text, sizeof text);
        EXPECT_STREQ(text, c.want) << c.unit << " " << c.feet;
    }
    dimen_unittype = saved;
}

TEST(AnnotText, NoteAngleSetsTheDirectionPoint)
{
    DIMREC n = {};
    n.x1 = 50, n.y1 = 60;
    // The angle is kept as a second point 100 units from the anchor, so x1 and y1 must be set
    // before this call.
    set_noteangle(&n, 90);
    pnt a = {n.x1, n.y1}, d = {n.x2, n.y2};
    EXPECT_NEAR(ma_dist(&a, &d), 100, 1e-9);
    EXPECT_NEAR(ma_angle(&a, &d), 90, 1e-6);
}

TEST(AnnotText, FontFollowsTheViewAndNeverFallsBelowOnePixel)
{
    double saved_dpsqr = dpsqr, saved_size = dimen_textsize, saved_note = note_textsize;
    dpsqr = 10, dimen_textsize = 2, note_textsize = 1;
    snprintf(dimen_font, sizeof dimen_font, "Courier New");
    snprintf(note_font, sizeof note_font, "Arial");
    draw_left = 0, draw_top = 0, draw_right = 400, draw_bottom = 300;
    view_xmax = 400, view_xmin = 0, view_ymax = 300, view_ymin = 0;
    LOGFONT *f = create_dimenfont(0);
    ASSERT_TRUE(f);
    // Text of 2 ft at dpsqr 10 is 20 units high. The 300-unit view holds 15 such rows, and 300
    // pixels over 15 rows give 20; the width works the same way from 400.
    EXPECT_EQ(f->lfHeight, 20);  // 300 / trunc(300 / 20)
    EXPECT_EQ(f->lfWidth, 20);
    EXPECT_STREQ(f->lfFaceName, "Courier New");
    EXPECT_EQ(f->lfEscapement, 0);
    free_dimenfont(f);
    // A note is 10 units high, so no whole row fits in 5 and the division would be by zero; the
    // height becomes 1. The width still has 40 columns in 400, which gives 10.
    view_ymax = 5;  // lower than one text size
    f = create_dimenfont(1);
    EXPECT_EQ(f->lfHeight, 1);
    EXPECT_EQ(f->lfWidth, 10);
    EXPECT_STREQ(f->lfFaceName, "Arial");
    free_dimenfont(f);
    // A zero scale makes the text size itself zero, so both height and width have to fall back to
    // 1.
    dpsqr = 0;
    f = create_dimenfont(0);
    EXPECT_EQ(f->lfHeight, 1);
    EXPECT_EQ(f->lfWidth, 1);
    free_dimenfont(f);
    dpsqr = saved_dpsqr, dimen_textsize = saved_size, note_textsize = saved_note;
}
