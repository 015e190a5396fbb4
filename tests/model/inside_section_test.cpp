// Point-in-section queries, the section-inside-section test and where new
// voids and interiors hang in the tree.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "estimate/setuptables.h"
#include "model/enclosing.h"
#include "model/insection.h"
#include "model/section.h"
#include "modes/rooflistdlg.h"
#include "platform/controls.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/scale.h"
#include "tests/support/sectfixture.h"

namespace {

std::vector<pnt> square(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

SECREC by_name(const char *name)
{
    SECREC r = {};
    ret_sect(name, &r);
    return r;
}

// Name of the section whose child list holds rec.
std::string parent_of(const SECREC &rec)
{
    SECREC up;
    int index = rec.index;
    for (int steps = 0; steps < sec_count(); steps++) {
        int r = s_find_parent(index, &up);
        if (r < 0) return "";
        if (r == 0) return up.name;
        index = up.index;
    }
    return "";
}

}  // namespace

TEST(InsideSection, PointsOfTheCurrentSection)
{
    pick_tol = 1.0;
    sectfix_newproject("insec-points");
    SECREC a = sectfix_addsection("A", '0', square(100, 100, 500, 500));
    sectfix_addsection("V", '1', square(200, 200, 300, 300));
    sectfix_enter(a.file);
    const struct {
        pnt p;
        int inclusive, in, nochild;
    } cases[] = {
        {{150, 150}, 1, 1, 1},   // inside, away from the child
        {{100, 300}, 1, 1, 1},   // on the outline, inclusive
        {{100, 300}, 0, 0, 0},   // on the outline, not inclusive
        {{250, 250}, 0, 1, 0},   // inside the child
        {{200, 250}, 0, 1, 1},   // on the child's outline: not inside it
        {{600, 250}, 1, 0, 0},   // outside
    };
    for (auto &c : cases) {
        EXPECT_EQ(c_in_section(&c.p, c.inclusive), c.in) << c.p.x << "," << c.p.y;
        EXPECT_EQ(c_in_section_nochild(&c.p, c.inclusive), c.nochild) << c.p.x << "," << c.p.y;
        // Always back in the section it started from.
        EXPECT_STREQ(cur_section, a.file);
        EXPECT_EQ(sect_stack_top, -1);
    }
    EXPECT_EQ(sectfix_messages(), "");
}

TEST(InsideSection, EmptyOutlineHoldsNothing)
{
    pick_tol = 1.0;
    sectfix_newproject("insec-empty");
    pnt p = {10, 10};
    EXPECT_EQ(c_in_section(&p, 1), 0);  // the root has no outline
    EXPECT_EQ(find_areaatpnt(&p), -1);
}

TEST(InsideSection, AreaAtPoint)
{
    // The geometry kinds of the joints come from the item table.
    if (!stditem_list) init_stditems();
    pick_tol = 1.0;
    sectfix_newproject("insec-area");
    sectfix_addsection("A", '0', square(100, 100, 500, 500));
    // A polyline joint around (440,440) first, then two overlapping curbs.
    sectfix_addobject(2, square(400, 400, 480, 480), 24, -3.0);
    sectfix_addobject(2, square(120, 120, 220, 220), 17, -2.0);
    sectfix_addobject(2, square(150, 150, 250, 250), 17, -2.0);
    const struct {
        pnt p;
        int index;
    } cases[] = {
        {{180, 180}, 1},  // in both: the earlier
        {{240, 240}, 2},
        {{120, 170}, 1},  // on an outline
        {{440, 440}, -1}, // only the polyline surrounds it
        {{300, 300}, -1},
    };
    for (auto &c : cases) EXPECT_EQ(find_areaatpnt(&c.p), c.index) << c.p.x << "," << c.p.y;
}

TEST(InsideSection, SectionInSection)
{
    pick_tol = 1.0;
    sectfix_newproject("insec-sect");
    SECREC a = sectfix_addsection("A", '0', square(100, 100, 500, 500));
    SECREC b = sectfix_addsection("B", '0', square(600, 100, 700, 200));
    // An L whose box holds D although D lies outside the L.
    SECREC l = sectfix_addsection("L", '0',
                                  {{1000, 1000}, {1400, 1000}, {1400, 1100}, {1100, 1100}, {1100, 1400}, {1000, 1400}});
    SECREC d = sectfix_addsection("D", '0', square(1200, 1200, 1300, 1300));
    SECREC v = sectfix_addsection("V", '1', square(200, 200, 300, 300));
    SECREC unset = v;
    unset.xmin = unset.ymin = unset.xmax = unset.ymax = -1.0;
    sectfix_enter(b.file);
    EXPECT_EQ(sect_in_sect(&v, &a), 1);
    EXPECT_EQ(sect_in_sect(&a, &v), 0);
    EXPECT_EQ(sect_in_sect(&v, &b), 0);
    EXPECT_EQ(sect_in_sect(&d, &l), 0);
    EXPECT_EQ(sect_in_sect(&unset, &a), -1);
    EXPECT_EQ(sect_in_sect(&a, &unset), -1);
    EXPECT_STREQ(cur_section, b.file);
    EXPECT_EQ(sect_stack_top, -1);
    EXPECT_EQ(sectfix_messages(), "");
}

TEST(InsideSection, VoidsHangUnderTheDeepestEnclosingSection)
{
    pick_tol = 1.0;
    sectfix_newproject("insec-place");
    // The first section is regular whatever it was entered as.
    SECREC a = sectfix_addsection("A", '1', square(100, 100, 500, 500));
    EXPECT_EQ(a.kind, SECT_REGULAR);
    EXPECT_EQ(parent_of(a), "PROJECT");
    sectfix_addsection("B", '0', square(600, 100, 900, 400));
    SECREC i = sectfix_addsection("I", '2', square(150, 150, 450, 450));
    EXPECT_EQ(parent_of(i), "A");
    SECREC v = sectfix_addsection("V", '1', square(200, 200, 300, 300));
    EXPECT_EQ(parent_of(v), "I");
    SECREC w = sectfix_addsection("W", '1', square(700, 200, 800, 300));
    EXPECT_EQ(parent_of(w), "B");

    SECREC deep;
    s_get_rec(0, &deep);
    SECREC probe = by_name("V");
    EXPECT_EQ(find_enclosing(0, &probe, &deep), 1);
    EXPECT_STREQ(deep.name, "I");
    EXPECT_EQ(sectfix_messages(), "");
}

TEST(InsideSection, VoidOutsideEverySectionGetsTheFirstListedSection)
{
    pick_tol = 1.0;
    sectfix_newproject("insec-outside");
    sectfix_addsection("NORTH", '0', square(100, 100, 500, 500));
    sectfix_addsection("EAST", '0', square(600, 100, 900, 400));
    // The list is sorted: EAST comes first although NORTH is older. The
    // dialog closes as by Cancel, and the void is still placed.
    SECREC w = sectfix_addsection("LOOSE", '1', square(2000, 2000, 2100, 2100));
    EXPECT_STREQ(rooflist_shown, "EAST\nNORTH\n");
    EXPECT_EQ(parent_of(w), "EAST");
    EXPECT_EQ(by_name("LOOSE").kind, SECT_VOID);
    EXPECT_EQ(sectfix_messages(), "");
}

namespace {
struct ListAnswer {
    int line = -1;  // line to click before closing, -1 none
    int finish = 101;
    std::string caption, selected;
    int focus = 0;
};

int answer_list(HWND dlg, int step, void *ctx)
{
    ListAnswer *a = (ListAnswer *)ctx;
    HWND list = td_dlg_item(dlg, 100);
    char buf[80] = "";
    if (step == 0) {
        pl_get_window_text(dlg, buf, sizeof buf);
        a->caption = buf;
        int sel = (int)pl_send_message(list, LB_GETCURSEL, 0, 0);
        buf[0] = 0;
        if (sel >= 0) pl_send_message(list, LB_GETTEXT, (WPARAM)sel, (LPARAM)buf);
        a->selected = buf;
        a->focus = pl_get_dlg_ctrl_id(pl_get_focus());
        if (a->line >= 0) {
            RECT r;
            pl_send_message(list, LB_GETITEMRECT, (WPARAM)a->line, (LPARAM)&r);
            td_click(list, r.left + 5, (r.top + r.bottom) / 2);
            return 1;
        }
    }
    if (a->finish == IDCANCEL)
        td_key(VK_ESCAPE);
    else
        td_dlg_press(dlg, a->finish);
    return 0;
}
}  // namespace

TEST(InsideSection, EnclosingSectionChosenInTheList)
{
    struct Case {
        int line, finish;
        const char *parent;
    } cases[] = {
        {-1, 101, "EAST"},       // OK on the preselected first line
        {1, 101, "NORTH"},       // another line chosen
        {1, 102, "NORTH"},       // Cancel: the selected line still names the parent
        {-1, IDCANCEL, "EAST"},  // Esc
    };
    for (const Case &c : cases) {
        pick_tol = 1.0;
        sectfix_newproject("insec-choose");
        sectfix_addsection("NORTH", '0', square(100, 100, 500, 500));
        sectfix_addsection("EAST", '0', square(600, 100, 900, 400));
        td_dialog_clear();
        ListAnswer a;
        a.line = c.line;
        a.finish = c.finish;
        td_dialog_queue_answer("RoofListDlg", answer_list, &a);
        SECREC w = sectfix_addsection("LOOSE", '1', square(2000, 2000, 2100, 2100));
        ASSERT_EQ(td_dialog_log().size(), 1u);
        EXPECT_EQ(a.caption, "Select Enclosing Section");
        EXPECT_EQ(a.selected, "EAST");
        EXPECT_EQ(a.focus, 100);
        EXPECT_STREQ(rooflist_shown, "EAST\nNORTH\n");
        EXPECT_EQ(parent_of(w), c.parent) << c.line << " " << c.finish;
        EXPECT_EQ(sectfix_messages(), "");
    }
}

TEST(InsideSection, VoidInsideASectionHasItPreselected)
{
    pick_tol = 1.0;
    sectfix_newproject("insec-presel");
    sectfix_addsection("A", '0', square(100, 100, 500, 500));
    sectfix_addsection("B", '0', square(600, 100, 900, 400));
    td_dialog_clear();
    ListAnswer a;
    td_dialog_queue_answer("RoofListDlg", answer_list, &a);
    SECREC v = sectfix_addsection("V", '1', square(700, 200, 800, 300));
    EXPECT_EQ(a.selected, "B");
    EXPECT_STREQ(rooflist_shown, "A\nB\n");
    EXPECT_EQ(parent_of(v), "B");
}
