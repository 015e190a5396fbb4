// Where a new section hangs in the section tree, which section is current
// after it, and an outline started on a corner of another section.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "edit/addroof.h"
#include "modes/rooflistdlg.h"
#include "model/section.h"
#include "platform/dialog_driver.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "modes/prompt.h"
#include "tests/edit/addroof_support.h"
#include "tests/support/testenv.h"

namespace {

// Section "A": an 8 ft square right of and above the start point.
void square_a(ArRun &t)
{
    t.start();
    t.key('R', "num:8");
    t.key('U', "num:8");
    t.key('L', "num:8");
    t.key('Q', "choose:&Sloped");
}

void small_square(ArRun &t)
{
    t.key('R', "num:2");
    t.key('U', "num:2");
    t.key('L', "num:2");
    t.key('Q', "choose:&Sloped");
}

std::vector<std::string> prompts;
void keep_prompt(const char *text) { prompts.push_back(text); }

// Where text stands among the prompts shown, -1 when it is not there.
int prompt_at(const char *text)
{
    for (size_t i = 0; i < prompts.size(); i++)
        if (prompts[i] == text) return (int)i;
    return -1;
}

const SECREC *named(const std::vector<SECREC> &secs, const char *name)
{
    for (const SECREC &r : secs)
        if (strcmp(r.name, name) == 0) return &r;
    return nullptr;
}

}  // namespace

TEST(AddRoofTree, VoidHangsUnderItsEnclosingSectionWhichStaysCurrent)
{
    struct Case {
        int type;
        char kind;
        const char *current;  // file name current afterwards
    } cases[] = {{2, SECT_VOID, "FILE01"}, {1, SECT_INTERIOR, "FILE02"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        ArRun t("addroof_tree");
        square_a(t);
        int type = c.type;
        std::string s80_before, s80_undone, r80_undone;
        std::vector<SECREC> secs;
        std::vector<SHPREC> vout;
        std::string current;
        t.r.steps.push_back([&t, &s80_before] { s80_before = read_file_bytes(t.r.proj + "FILE00.S80"); });
        t.r.steps.push_back([type] {
            ar_queue_addroofdlg("V", type);
            ar_queue_rooflist();
            ar_command();
        });
        t.key('A', "two:2|2");
        small_square(t);
        t.r.steps.push_back([&] {
            current = cur_section;
            secs = ar_secrecs(t.r.proj);
            vout = ar_outline(t.r.proj, "FILE02");
            pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
        });
        t.r.steps.push_back([&] {
            s80_undone = read_file_bytes(t.r.proj + "FILE00.S80");
            r80_undone = read_file_bytes(t.r.proj + "FILE02.R80");
        });
        prompts.clear();
        prompt_hook = keep_prompt;
        EXPECT_EQ(ar_run(t.r), 0);
        prompt_hook = nullptr;
        EXPECT_EQ(ar_rooflist_caption, "Select Enclosing Section");
        EXPECT_EQ(ar_rooflist_selected, "A");
        // The prompt line says what is made, as the section is made.
        int creating = prompt_at("CREATING FILES FOR SECTION: V."), adding = prompt_at("ADDING V TO DRAWING.");
        EXPECT_GE(creating, 0);
        EXPECT_GT(adding, creating);
        ASSERT_EQ(secs.size(), 3u);
        const SECREC *a = named(secs, "A"), *v = named(secs, "V");
        ASSERT_TRUE(a && v);
        EXPECT_EQ(v->kind, c.kind);
        EXPECT_EQ(secs[0].child, a->index);
        EXPECT_EQ(a->next, -1);
        EXPECT_EQ(a->child, v->index);
        EXPECT_EQ(current, c.current);
        EXPECT_STREQ(v->file, "FILE02");
        ASSERT_EQ(vout.size(), 4u);
        EXPECT_NEAR(vout[0].x, t.at(2, 2).x, 1e-6);
        EXPECT_NEAR(vout[0].y, t.at(2, 2).y, 1e-6);
        // Undo takes it out of the tree again.
        EXPECT_EQ(s80_undone, s80_before);
        EXPECT_EQ(r80_undone, "");
    }
}

TEST(AddRoofTree, OutlineStartsOnACornerOfTheReferenceSection)
{
    ArRun t("addroof_reference");
    square_a(t);
    t.r.steps.push_back([] {
        ar_queue_addroofdlg("B", 0, true, false, true);
        ar_queue_rooflist();
        ar_command();
    });
    std::string prompt;
    int during = -2, after = -2;
    t.r.steps.push_back([&] {
        prompt = prompt_text;
        during = sect_stack_top;
    });
    t.click(8, 8);
    t.r.steps.push_back([&] { after = sect_stack_top; });
    t.key('A', "two:0|0");
    small_square(t);
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(ar_rooflist_caption, "Select Reference Section");
    EXPECT_EQ(prompt, "SELECT CORNER (F2 to walk thru list)");
    // The reference section is entered on the stack and left after the pick.
    EXPECT_EQ(during, after + 1);
    std::vector<SECREC> secs = ar_secrecs(t.r.proj);
    const SECREC *b = named(secs, "B");
    ASSERT_TRUE(b);
    std::vector<SHPREC> out = ar_outline(t.r.proj, b->file);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_NEAR(out[0].x, t.at(8, 8).x, 1e-6);
    EXPECT_NEAR(out[0].y, t.at(8, 8).y, 1e-6);
    EXPECT_NEAR(out[1].x, t.at(10, 8).x, 1e-6);
}

// The drawing under the section list is painted again as soon as the list
// is answered: a picture spoilt under it (as the display spoils it where a
// window lay) shows the drawing again before the caller goes on.
TEST(AddRoofTree, DrawingIsPaintedAgainAfterTheSectionList)
{
    ArRun t("addroof_listpaint");
    square_a(t);
    COLORREF before = 0, spoilt = 0, after = 0;
    t.r.steps.push_back([&] {
        before = td_pixel(hwnd_main, 300, 300);
        td_dialog_queue_answer("RoofListDlg", [](HWND dlg, int, void *) {
            HDC dc = pl_get_dc(hwnd_main);
            RECT r{250, 250, 350, 350};
            HBRUSH red = pl_create_solid_brush(RGB(255, 0, 0));
            pl_fill_rect(dc, &r, red);
            pl_delete_object(red);
            pl_release_dc(hwnd_main, dc);
            pl_invalidate_rect(hwnd_main, &r, FALSE);
            td_dlg_press(dlg, 101);
            return 0;
        });
        EXPECT_EQ(rooflistdlg_run(hwnd_main, 2), 1);
        after = td_pixel(hwnd_main, 300, 300);
        spoilt = RGB(255, 0, 0);
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_NE(before, spoilt);
    EXPECT_EQ(after, before);
}
