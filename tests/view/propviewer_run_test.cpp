// Inspect Edge Properties driven through the whole program's loop: the
// viewer's text, size and place beside the edge under the mouse, its
// rebuilds, and its going away. Sections are laid out in window pixels so
// that the places are known: E, a regular section with an arc; I, an
// interior section inside E; F, a small section at the right end of the
// view, where the work area ends.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "estimate/setuptables.h"
#include "model/records.h"
#include "model/shapefile.h"
#include "platform/dialog_driver.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "modes/toolbar.h"
#include "tests/support/backstore.h"
#include "tests/support/plnrrun.h"
#include "tests/support/sectfixture.h"
#include "tests/support/viewrun.h"
#include "view/pickmodes.h"
#include "view/propviewer.h"
#include "view/transform.h"

namespace {

typedef std::vector<std::function<void()>> STEPS;

std::string prog;
std::vector<COLORREF> before;
int builds;

pnt w(int x, int y)
{
    pnt p;
    screentoworld(x, y, &p.x, &p.y);
    return p;
}

POINT on_screen(int x, int y)
{
    POINT p{x, y};
    pl_client_to_screen(hwnd_main, &p);
    return p;
}

std::string edgetype_name(int k)
{
    EDGETYPEDEF *t = edgetype_list;
    while (k-- > 0 && t) t = t->next;
    return t ? t->name : "";
}

// Sets the edge block of the k-th outline record of the current section.
void set_edge(int k, void (*fill)(EDGEPROPS *e))
{
    SHPREC r;
    f_get_rec(SHP_OUTLINE, f_ret_head(SHP_OUTLINE), &r);
    while (k-- > 0) f_next_rec(SHP_OUTLINE, &r);
    fill(&r.edge);
    f_put_rec(SHP_OUTLINE, r.index, &r);
}

std::string text() { return propviewer_text; }

RECT box()
{
    RECT r{};
    pl_get_window_rect(hwnd_propviewer, &r);
    return r;
}

// The size the text asks for in the interface font.
void text_size(int *width, int *height)
{
    HDC dc = pl_get_dc(hwnd_propviewer);
    HGDIOBJ old = pl_select_object(dc, ui_font);
    TEXTMETRIC tm{};
    pl_get_text_metrics(dc, &tm);
    std::string all = text() + "\n";
    int widest = 0, lines = 0;
    for (size_t at = 0, nl; (nl = all.find('\n', at)) != std::string::npos; at = nl + 1, lines++) {
        SIZE sz{0, 0};
        pl_get_text_extent(dc, all.c_str() + at, (int)(nl - at), &sz);
        if (sz.cx > widest) widest = sz.cx;
    }
    pl_select_object(dc, old);
    pl_release_dc(hwnd_propviewer, dc);
    *width = widest + 10;
    *height = lines * tm.tmHeight + 10;
}

void expect_sized()
{
    int tw = 0, th = 0;
    text_size(&tw, &th);
    RECT r = box();
    EXPECT_EQ(r.right - r.left, tw);
    EXPECT_EQ(r.bottom - r.top, th);
}

void near(int got, int want, const char *what) { EXPECT_LE(std::abs(got - want), 1) << what << " " << got << " " << want; }

STEPS setup(const char *tag)
{
    std::string dir = viewrun_progdir(tag, {"snapval=12"}, &prog);
    STEPS s;
    s.push_back(open_project_step(dir, "ROOF1"));
    s.push_back([] {
        // E: a 0-degree top edge, a downward right edge, an arc from
        // (500, 300) to (300, 300) bulging down, and the left edge upward.
        sectfix_addsection("E", '0',
                           {w(300, 200), w(500, 200), w(500, 300), {-2.0, 3.0}, w(400, 300), w(300, 300)});
        set_edge(0, [](EDGEPROPS *e) {
            e->upper.edgetype = edgetype_list->id;
            e->upper.height = 2.5;
            e->upper.nprops = 2;
            e->upper.props[0] = edgeprop_list->id;
            e->upper.props[1] = 9999;
        });
        set_edge(5, [](EDGEPROPS *e) { e->upper.edgetype = 9999; });
        td_dialog_queue_answer("RoofListDlg", [](HWND dlg, int, void *) {
            td_dlg_press(dlg, 101);
            return 0;
        });
        sectfix_addsection("I", '2', {w(350, 220), w(450, 220), w(450, 260), w(350, 260)});
        set_edge(0, [](EDGEPROPS *e) {
            e->lower.edgetype = edgetype_list->next ? edgetype_list->next->id : edgetype_list->id;
            e->lower.height = 1.25;
            e->lower.nprops = 1;
            e->lower.props[0] = -1;
        });
        sectfix_addsection("F", '0', {w(752, 450), w(778, 450), w(778, 500), w(752, 500)});
        giline_fillsections();
        show_pickedsection("E");
    });
    return s;
}

int run(const STEPS &steps) { return run_plnr(prog + "/", steps); }

}  // namespace

TEST(PropViewerRun, FollowsTheEdgesOfARegularSection)
{
    STEPS s = setup("pv-regular");
    s.push_back([] {
        before = backstore_of(hwnd_main);
        pl_post_message(hwnd_main, WM_COMMAND, 6919, 0);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_INSPECTEDGEPROPS);
        EXPECT_STREQ(prompt_text, "POINT TO EDGE TO INSPECT");
        EXPECT_TRUE(toolbar_ispressed(1, 2));
        EXPECT_EQ(hwnd_propviewer, nullptr);
        builds = propviewer_builds;
        td_mouse_move(hwnd_main, 340, 200);
    });
    s.push_back([] {
        ASSERT_NE(hwnd_propviewer, nullptr);
        EXPECT_TRUE(pl_is_window_visible(hwnd_propviewer));
        EXPECT_EQ(text(), "Upper Type: " + edgetype_name(0) + "\nUpper Flashing Height: 2.5 in\n    " +
                              edgeprop_list->name + "\n    Unknown");
        expect_sized();
        // Centred above the edge's middle, 25 pixels off.
        RECT r = box();
        POINT a = on_screen(400, 200);
        near((r.left + r.right) / 2, a.x, "centre");
        near(r.bottom, a.y - 25, "bottom");
        EXPECT_NE(backstore_of(hwnd_main), before);
        EXPECT_EQ(propviewer_builds, builds + 1);
        td_mouse_move(hwnd_main, 460, 201);  // along the same edge
    });
    s.push_back([] {
        EXPECT_EQ(propviewer_builds, builds + 1);
        // The viewer paints its text on yellow.
        RECT r = box();
        EXPECT_EQ(td_pixel(hwnd_propviewer, r.right - r.left - 4, r.bottom - r.top - 4) & 0xFFFFFF, 0x00FFFFu);
        bool ink = false;
        for (int x = 5; x < 40; x++)
            for (int y = 5; y < 15; y++) ink = ink || (td_pixel(hwnd_propviewer, x, y) & 0xFFFFFF) != 0x00FFFFu;
        EXPECT_TRUE(ink);
        // A click on it leaves the main window active.
        td_click(hwnd_propviewer, 3, 3);
    });
    s.push_back([] {
        EXPECT_EQ(pl_get_active_window(), hwnd_main);
        td_mouse_move(hwnd_main, 500, 240);  // the right edge, going down
    });
    s.push_back([] {
        EXPECT_EQ(propviewer_builds, builds + 2);
        EXPECT_EQ(text(), "Upper Type: None\nUpper Flashing Height: 0 in");
        expect_sized();
        RECT r = box();
        POINT a = on_screen(500, 250);
        near(r.left, a.x + 25, "left");
        near((r.top + r.bottom) / 2, a.y, "middle");
        td_mouse_move(hwnd_main, 400, 400);  // the arc's lowest point
    });
    s.push_back([] {
        EXPECT_EQ(propviewer_builds, builds + 3);
        // Above the chord, away from the bulge below it.
        RECT r = box();
        POINT a = on_screen(400, 300);
        near((r.left + r.right) / 2, a.x, "arc centre");
        near(r.bottom, a.y - 25, "arc bottom");
        td_mouse_move(hwnd_main, 300, 230);  // the left edge, going up
    });
    s.push_back([] {
        EXPECT_EQ(text(), "Upper Type: Unknown\nUpper Flashing Height: 0 in");
        RECT r = box();
        POINT a = on_screen(300, 250);
        near(r.right, a.x - 25, "right");
        td_mouse_move(hwnd_main, 600, 450);  // on no edge
    });
    s.push_back([] {
        EXPECT_EQ(hwnd_propviewer, nullptr);
        EXPECT_EQ(backstore_of(hwnd_main), before);
        EXPECT_EQ(cur_mode, MODE_INSPECTEDGEPROPS);
        td_mouse_move(hwnd_main, 340, 200);
    });
    s.push_back([] {
        EXPECT_NE(hwnd_propviewer, nullptr);
        td_key(VK_ESCAPE);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(hwnd_propviewer, nullptr);
        EXPECT_EQ(backstore_of(hwnd_main), before);
        EXPECT_FALSE(toolbar_ispressed(1, 2));
        EXPECT_STREQ(prompt_text, "");
    });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
}

TEST(PropViewerRun, InteriorSectionsAndTheWorkAreaEnd)
{
    STEPS s = setup("pv-interior");
    s.push_back([] {
        show_pickedsection("I");
        pl_post_message(hwnd_main, WM_COMMAND, 6919, 0);
    });
    s.push_back([] { td_mouse_move(hwnd_main, 400, 220); });
    s.push_back([] {
        ASSERT_NE(hwnd_propviewer, nullptr);
        const EDGETYPEDEF *lower = edgetype_list->next ? edgetype_list->next : edgetype_list;
        EXPECT_EQ(text(), std::string("Upper Type: None\nUpper Flashing Height: 0 in\n \nLower Type: ") + lower->name +
                              "\nLower Flashing Height: 1.25 in\n    None");
        expect_sized();
        td_right_click(hwnd_main, 400, 220);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(hwnd_propviewer, nullptr);
        show_pickedsection("F");
        pl_post_message(hwnd_main, WM_COMMAND, 6919, 0);
    });
    s.push_back([] { td_mouse_move(hwnd_main, 770, 450); });
    s.push_back([] {
        ASSERT_NE(hwnd_propviewer, nullptr);
        // Above would leave the work area on the right: below instead,
        // pulled inside.
        RECT wa, r = box();
        pl_get_work_area(&wa);
        POINT a = on_screen(765, 450);
        ASSERT_GT(a.x + (r.right - r.left) / 2, wa.right);
        EXPECT_EQ(r.right, wa.right);
        near(r.top, a.y + 25, "top");
        td_key(VK_ESCAPE);
    });
    s.push_back([] { EXPECT_EQ(cur_mode, 0); });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
}

TEST(PropViewerPlace, CornerBySide)
{
    struct Case {
        double a;
        int x, y;
    } cases[] = {
        {0.0, 100, 80},   {359.5, 100, 80}, {0.9, 100, 80},  // beside on the right, centred
        {90.0, 80, 60},   {89.2, 80, 60},                     // above, centred
        {180.0, 60, 80},  {270.0, 80, 100},                   // left; below
        {300.0, 100, 100}, {200.0, 60, 100}, {120.0, 60, 60}, {45.0, 100, 60},
    };
    for (const Case &c : cases) {
        int x = 0, y = 0;
        propviewer_corner(c.a, 100, 100, 40, 40, &x, &y);
        EXPECT_EQ(x, c.x) << c.a;
        EXPECT_EQ(y, c.y) << c.a;
    }
}
