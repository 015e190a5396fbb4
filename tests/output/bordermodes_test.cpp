// The border and header editing modes run through the whole program's
// loop: commands posted, clicks at the pixels of sheet points, prompts read
// back, the border file and "DEFMULT.H80" read byte by byte afterwards.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "model/header.h"
#include "model/lebytes.h"
#include "output/hdrdefault.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"

namespace {

// The two ends of a border line in file order. Equality takes the ends in that order, so a line
// stored the other way round counts as different.
struct Line {
    int32_t x1, y1, x2, y2;
    bool operator==(const Line &o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};
// Lets a failed comparison print the coordinates; it sits in the same namespace as Line so that
// gtest finds it by argument lookup.
std::ostream &operator<<(std::ostream &os, const Line &l)
{
    return os << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ")";
}

// "A.B80" read with the documented layout: 48-byte records, four int32.
std::vector<Line> lines_of(const std::string &prog)
{
    std::string b = read_file_bytes(prog + "A.B80");
    std::vector<Line> v;
    // The bound is tested on the end of the record, so a short tail is skipped and never read
    // past. Bytes 16 to 47 of a record are not looked at.
    for (size_t at = 0; at + 48 <= b.size(); at += 48) {
        const unsigned char *p = (const unsigned char *)b.data() + at;
        v.push_back({le_get32(p), le_get32(p + 4), le_get32(p + 8), le_get32(p + 12)});
    }
    return v;
}

void put_lines(const std::string &prog, const std::vector<Line> &lines)
{
    // The string starts as zeros, so the 32 bytes of each record after the four coordinates stay
    // zero.
    std::string b(48 * lines.size(), '\0');
    for (size_t i = 0; i < lines.size(); i++) {
        unsigned char *p = (unsigned char *)&b[48 * i];
        le_put32(p, lines[i].x1);
        le_put32(p + 4, lines[i].y1);
        le_put32(p + 8, lines[i].x2);
        le_put32(p + 12, lines[i].y2);
    }
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the program starts.
    std::ofstream(prog + "A.B80", std::ios::binary) << b;
}

std::string prog_folder(const char *tag)
{
    std::string prog = test_tempdir(tag) + "/PROG";
    mkdir(prog.c_str(), 0700);
    // Border 0 is the one kept in "A.B80". The border tests click on multiples of the 125 snap
    // value, such as 1500 = 12 * 125, so snapping to that step leaves their points where they are.
    write_ini(prog, {"[SETTINGS]", "window_show=0", "window_width=800", "window_height=600", "current_border=0",
                     "border_snapval=125", "repeat_cmds=" + std::string(60, '0')});
    td_dialog_clear();
    return prog + "/";
}

// Posted, not sent, so the command is handled by the program's own loop. That is why a prompt is
// read in the step after the one that posts.
void post(unsigned cmd) { pl_post_message(hwnd_main, WM_COMMAND, cmd, 0); }

}  // namespace

TEST(BorderModes, AddLineThenEscWritesTheFile)
{
    std::string prog = prog_folder("bm-add");
    std::string first, second, after;
    int mode = -1;
    run_plnr(prog, {[] { post(8701); },
                    [&] {
                        // Mode and prompt are copied before the click, which moves the prompt on
                        // to the second point.
                        mode = cur_mode;
                        first = prompt_text;
                        click_world({1000, 1000});
                    },
                    [&] {
                        second = prompt_text;
                        click_world({5000, 1000});
                    },
                    [&] { after = prompt_text; }});
    EXPECT_EQ(mode, 55);
    EXPECT_EQ(first, "ENTER FIRST POINT OF BORDER LINE     A (Adjust)");
    EXPECT_EQ(second, "ENTER SECOND POINT OF BORDER LINE     A (Adjust)");
    // The second click completes the line and leaves no prompt.
    EXPECT_EQ(after, "");
    EXPECT_EQ(lines_of(prog), (std::vector<Line>{{1000, 1000, 5000, 1000}}));
}

TEST(BorderModes, NewLinesTakeTheNextIdAndPointSnapNeedsAnEnd)
{
    std::string prog = prog_folder("bm-ids");
    std::vector<Line> five;
    // Five level lines from x 0 to 2000 at y 0, 1000 and so on to 4000, which take the ids 0 to 4.
    for (int i = 0; i < 5; i++) five.push_back({0, 1000 * i, 2000, 1000 * i});
    put_lines(prog, five);
    int mode_after_miss = -1;
    run_plnr(prog, {[] {
                        // Set before the command, so that both points of the new line must fall on
                        // ends of lines already there.
                        pointsnap_on = 1;
                        post(8701);
                    },
                    [] { click_world({5000, 7000}); },  // no line end here: nothing
                    [&] {
                        mode_after_miss = cur_mode;
                        click_world({2000, 4000});
                    },
                    [] {
                        // The snap flag is a global and would otherwise stay on for whatever runs
                        // next in this process.
                        click_world({0, 0});
                        pointsnap_on = 0;
                    }});
    EXPECT_EQ(mode_after_miss, 55);
    std::vector<Line> now = lines_of(prog);
    // Six and not seven: the click that missed added nothing. An ASSERT, because front() needs a
    // line to return.
    ASSERT_EQ(now.size(), 6u);
    // The newest line (id 5) is the head of the list, written first.
    EXPECT_EQ(now.front(), (Line{2000, 4000, 0, 0}));
}

TEST(BorderModes, DeleteAdjustAndMove)
{
    std::string prog = prog_folder("bm-edit");
    // One level and one upright line. The click at (3000,1000) lies on the first alone, so the
    // second is what the later steps edit.
    put_lines(prog, {{1000, 1000, 5000, 1000}, {1000, 3000, 1000, 7000}});
    std::string pa_prompt, mv_prompt;
    run_plnr(prog, {[] { post(8702); },
                    [] { click_world({3000, 1000}); },  // the first line goes
                    [] { post(8703); },
                    [] { click_world({1000, 3000}); },  // the first end of the other
                    [&] {
                        pa_prompt = prompt_text;
                        // The first end goes from (1000,3000) to (2000,3000) and the far end stays
                        // at (1000,7000). The middle is then (1500,5000), which is where the move
                        // step picks the line up.
                        click_world({2000, 3000});
                    },
                    [] { post(8704); },
                    [] { click_world({1500, 5000}); },  // anywhere along the line
                    [&] {
                        mv_prompt = prompt_text;
                        // The first end goes from (2000,3000) to (3000,6000), a shift of 1000 and
                        // 3000. The other end takes the same shift, from (1000,7000) to
                        // (2000,10000).
                        click_world({3000, 6000});
                    }});
    EXPECT_EQ(pa_prompt, "ADJUST POINT OF BORDER LINE     A (Adjust)");
    EXPECT_EQ(mv_prompt, "ADJUST BORDER LINE     A (Adjust)");
    // Adjusted: the first end stays first; moved: its first end on the click.
    EXPECT_EQ(lines_of(prog), (std::vector<Line>{{3000, 6000, 2000, 10000}}));
}

TEST(BorderModes, RightClickRestoresTheLine)
{
    std::string prog = prog_folder("bm-right");
    put_lines(prog, {{1000, 1000, 5000, 1000}});
    std::string back;
    run_plnr(prog, {[] { post(8704); },
                    [] { click_world({3000, 1000}); },
                    [] {
                        // The mouse is moved away first, so the line has been dragged by the time
                        // the right button is clicked at the same pixel.
                        POINT p = world_pixel({4000, 4000});
                        td_mouse_move(hwnd_main, p.x, p.y);
                        td_right_click(hwnd_main, p.x, p.y);
                    },
                    [&] { back = prompt_text; }});
    // The right click drops the picked line but not the mode, which asks for another one.
    EXPECT_EQ(back, "SELECT BORDER LINE");
    EXPECT_EQ(lines_of(prog), (std::vector<Line>{{1000, 1000, 5000, 1000}}));
}

TEST(BorderModes, MovingTheDrawingAreaChangesOnlyTheCurrentSize)
{
    std::string prog = prog_folder("bm-hdr");
    // The default header with its drawing area shown on every size.
    std::string defmult(2 + 13 * HDRREC_SIZE, '\0');
    // The file is a 16-bit number, here 12, followed by 13 records numbered 0 to 12, so record i
    // starts at 2 + i * HDRREC_SIZE.
    le_put16((unsigned char *)&defmult[0], 12);
    for (int i = 0; i < 13; i++) {
        HDRREC r;
        default_hdrrec(i, &r);
        // Record 3 is the drawing area. It must be marked 'Y' to be picked, as the next test shows
        // with the default left alone.
        if (i == 3) memset(r.show, 'Y', sizeof r.show);
        hdrrec_encode(&r, (unsigned char *)&defmult[2 + i * HDRREC_SIZE]);
    }
    std::ofstream(prog + "DEFMULT.H80", std::ios::binary) << defmult;
    HDRREC area;
    default_hdrrec(3, &area);
    // The click aims halfway between the name point and the value point of size 0.
    int32_t cx = (area.namex[0] + area.valx[0]) / 2, cy = (area.namey[0] + area.valy[0]) / 2;
    std::string picked, before;
    run_plnr(prog, {[] { post(8705); },
                    [&] {
                        // Read once the mode has started, so the comparison covers just what the
                        // move itself writes.
                        before = read_file_bytes(prog + "DEFMULT.H80");
                        click_world({(double)cx, (double)cy});
                    },
                    [&] {
                        picked = prompt_text;
                        // The target is 1000 to the right and 500 down in y, two different
                        // amounts, so mixed-up axes would show.
                        click_world({(double)cx + 1000, (double)cy - 500});
                    }});
    EXPECT_EQ(picked, "ADJUST HEADER [DRAWING AREA]     A (Adjust)");
    std::string after = read_file_bytes(prog + "DEFMULT.H80");
    ASSERT_EQ(after.size(), before.size());
    HDRREC was, now;
    hdrrec_decode((const unsigned char *)before.data() + 2 + 3 * HDRREC_SIZE, &was);
    hdrrec_decode((const unsigned char *)after.data() + 2 + 3 * HDRREC_SIZE, &now);
    // Both the name point and the value point are expected on the click itself.
    EXPECT_EQ(now.namex[0], cx + 1000);
    EXPECT_EQ(now.valx[0], cx + 1000);
    EXPECT_EQ(now.namey[0], cy - 500);
    EXPECT_EQ(now.valy[0], cy - 500);
    // Starts at 1 because size 0 is the one moved; the others must keep their places.
    for (int s = 1; s < HDR_NSIZES; s++) {
        EXPECT_EQ(now.namex[s], was.namex[s]) << s;
        EXPECT_EQ(now.valy[s], was.valy[s]) << s;
    }
    // Only record 3 changed.
    EXPECT_EQ(after.substr(0, 2 + 3 * HDRREC_SIZE), before.substr(0, 2 + 3 * HDRREC_SIZE));
    // The first comparison covers the number and records 0 to 2, this one records 4 to 12.
    EXPECT_EQ(after.substr(2 + 4 * HDRREC_SIZE), before.substr(2 + 4 * HDRREC_SIZE));
}

TEST(BorderModes, AnElementNotShownOnThisSizeCannotBePicked)
{
    std::string prog = prog_folder("bm-hidden");
    // The default header as made: its drawing area is not shown.
    HDRREC area;
    default_hdrrec(3, &area);
    // Checks the premise: were the area shown by default, the click below would rightly pick it.
    ASSERT_NE(area.show[0], 'Y');
    double cx = (area.namex[0] + area.valx[0]) / 2, cy = (area.namey[0] + area.valy[0]) / 2;
    std::string after;
    run_plnr(prog, {[] { post(8705); }, [&] { click_world({cx, cy}); }, [&] { after = prompt_text; }});
    // The same kind of click gave the ADJUST prompt when the area was shown; here the mode goes on
    // waiting for a choice.
    EXPECT_EQ(after, "SELECT HEADER");
}
