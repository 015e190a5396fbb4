// Plan Image Properties (mode 67): the dialog, the scale measured between
// two points with their true distance typed, and the quarter turn applied.
#include "import/planprops.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "estimate/dlgnum.h"
#include "import/planimage.h"
#include "import/planimport.h"
#include "import/planplace.h"
#include "import/planwindow.h"
#include "model/secinfo.h"
#include "model/workangle.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "services/handles.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "modes/toolbar.h"
#include "view/markpnt.h"
#include "view/pickmodes.h"
#include "view/redraw.h"
#include "view/scroll.h"
#include "view/transform.h"
#include "view/xor.h"

double planprops_scale = 1.0;
int planprops_rotation = 0;

namespace {

enum { PP_NAME = 100, PP_WIDTH = 101, PP_HEIGHT = 102, PP_EXTRA = 103, PP_ORIENT = 104, PP_SCALE = 105,
       PP_ROTATION = 106, PP_OK = 107, PP_CANCEL = 108, PP_SPECIFY = 109 };
enum { PP_MEASURE = 2 };

const char *const ROTATION_NAMES[4] = {"None", "To the Left", "To the Right", "Flipped"};

struct SCALEPLANSTATE {
    int step;  // 0 waiting for the first point, 1 for the second
    pnt first, second;
};
SCALEPLANSTATE *sp_state;

// The scale text the dialog opened with and the factor it stands for: the
// text is rounded, and an untouched field must give the factor back as it
// was, or OK without a change would place the image afresh and drop a move.
char shown_scale[16];
double shown_factor;

double project_scale()
{
    INFREC info;
    return i_get_rec(0, &info) ? info.scale : 0.0;
}

void set_text(HWND dlg, int id, const char *text) { pl_set_dlg_item_text(dlg, id, text); }

void init_dialog(HWND dlg, int sub)
{
    center_dialog(dlg);
    const PLANIMAGE &p = plan_image;
    const char *slash = std::strrchr(p.name, '/');
    pl_set_dlg_item_name(dlg, PP_NAME, slash ? slash + 1 : p.name);
    // The tiles in memory may be turned; the dialog shows the file's size.
    int turned = p.rotation == 1 || p.rotation == 2;
    char num[32];
    std::snprintf(num, sizeof num, "%d", turned ? p.height : p.width);
    set_text(dlg, PP_WIDTH, num);
    std::snprintf(num, sizeof num, "%d", turned ? p.width : p.height);
    set_text(dlg, PP_HEIGHT, num);
    set_text(dlg, PP_EXTRA, p.extra_images == 0 ? "True" : "False");
    set_text(dlg, PP_ORIENT, p.orientation_ok == 1 ? "True" : "False");
    shown_factor = sub == 1 ? planprops_scale : p.scalefactor;
    set_dlgnum(dlg, PP_SCALE, planprops_dialogscale(shown_factor), 8, 6, 1);
    pl_get_dlg_item_text(dlg, PP_SCALE, shown_scale, sizeof shown_scale);
    for (const char *name : ROTATION_NAMES) pl_send_dlg_item_message(dlg, PP_ROTATION, CB_ADDSTRING, 0, (LPARAM)name);
    int rot = sub == 1 ? planprops_rotation : p.rotation;
    pl_send_dlg_item_message(dlg, PP_ROTATION, CB_SETCURSEL, (WPARAM)(rot >= 0 && rot <= 3 ? rot : 0), 0);
    pl_set_focus(pl_get_dlg_item(dlg, PP_SCALE));
}

// The typed scale and the chosen rotation become the pending ones. A scale
// of 0 or less would place the image with no size or turned inside out.
void read_dialog(HWND dlg, int warn)
{
    char text[16];
    pl_get_dlg_item_text(dlg, PP_SCALE, text, sizeof text);
    if (std::strcmp(text, shown_scale) == 0 && shown_factor > 0.0) {
        planprops_scale = shown_factor;
    } else {
        double s = get_dlgnum(dlg, PP_SCALE, 8);
        if (s <= 0.0) {
            if (warn) error_box("WARNING: Bad Scale was reset.");
            s = 0.125;
        }
        planprops_scale = planprops_factor(s);
    }
    int sel = (int)pl_send_dlg_item_message(dlg, PP_ROTATION, CB_GETCURSEL, 0, 0);
    planprops_rotation = sel >= 0 && sel <= 3 ? sel : 0;
}

void band(HWND hwnd, SCALEPLANSTATE *st)
{
    pnt a = st->first, b = st->second;
    draw_band(hwnd, [a, b] { xor_line(a.x, a.y, b.x, b.y, 1); });
}

void mark_both(HWND hwnd, pnt a, pnt b)
{
    draw_band(hwnd, [a, b] {
        mark_pnt(a.x, a.y);
        mark_pnt(b.x, b.y);
    });
}

// The clicked point: with point snap on an existing point under the mouse
// must be hit (0 otherwise); off, the cursor point, locked about the first
// point while the second is chosen.
int click_point(SCALEPLANSTATE *st, LPARAM lp, pnt *out)
{
    if (pointsnap_on) return pick_existingpoint(lp, out);
    *out = mouse_world(lp);
    if (st->step == 1) wa_ortho(&out->x, &out->y, st->first.x, st->first.y);
    return 1;
}

void run_dialog(HWND hwnd, SCALEPLANSTATE *st, int sub);

// Back to the dialog with the values it had, or the measured scale.
void back_to_dialog(HWND hwnd, SCALEPLANSTATE *st)
{
    help_context = 413;
    run_dialog(hwnd, st, 1);
}

void measure(HWND hwnd, SCALEPLANSTATE *st)
{
    if (ma_ptequal(&st->first, &st->second)) {
        error_box("Sorry, those points are too close together.");
        return;
    }
    double e = ma_dist(&st->first, &st->second);
    double feet = scl_num(e);
    mark_both(hwnd, st->first, st->second);
    int ok = cmdline_getnum(hwnd, "DISTANCE:", &feet, "ft");
    if (!mode_alive(st)) return;
    mark_both(hwnd, st->first, st->second);
    if (ok != 1) return;
    double factor = plan_image.scalefactor * dpsqr * feet / e;
    // A negative length would turn the image inside out.
    if (!(factor > 0.0))
        error_box("Sorry, that distance produces a bad scale.");
    else
        planprops_scale = factor;
}

void click(HWND hwnd, SCALEPLANSTATE *st, LPARAM lp)
{
    pnt p;
    if (!click_point(st, lp, &p)) return;
    if (st->step == 0) {
        st->first = st->second = p;
        band(hwnd, st);
        st->step = 1;
        prompt_set("INPUT SECOND POINT");
        return;
    }
    band(hwnd, st);
    st->second = p;
    measure(hwnd, st);
    if (mode_alive(st)) back_to_dialog(hwnd, st);
}

void run_dialog(HWND hwnd, SCALEPLANSTATE *st, int sub)
{
    st->step = 0;
    prompt_set("");
    intptr_t r = modal_dialog("PlanPropsDlg", hwnd, PlanPropsDlgProc, sub);
    pl_update_window(hwnd);
    if (!mode_alive(st)) return;
    if (r == PP_MEASURE) {
        toolbar_setbusy(0, 0, 0, 1);
        set_drawcursor(4);
        prompt_set("INPUT FIRST POINT");
        return;
    }
    if (r == IDOK) apply_planprops(hwnd);
    if (mode_alive(st)) mode_end();
}

int start(HWND hwnd, WPARAM wp)
{
    static const MODESTART ms = {"mp_scaleplan", sizeof(SCALEPLANSTATE), -1, -1, nullptr, planimage_startcheck, 0, nullptr};
    if (mode_prologue(hwnd, &ms, (void **)&sp_state) != MODE_RUNNING) return 1;
    run_dialog(hwnd, sp_state, HIWORD(wp) == 1 ? 1 : 0);
    return 1;
}

}  // namespace

int planimage_startcheck(HWND, void *)
{
    if (!plan_image.loaded) {
        error_box("No Plan Image is Currently Imported.");
        mode_end();
        return 0;
    }
    return 1;
}

double planprops_dialogscale(double factor)
{
    double s = project_scale();
    double inverse = s != 0.0 ? 1.0 / s : 0.0;
    return factor != 0.0 ? inverse / factor : 0.0;
}

double planprops_factor(double dialogscale)
{
    double s = project_scale();
    return s != 0.0 ? 1.0 / (s * dialogscale) : 1.0;
}

intptr_t PlanPropsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: init_dialog(dlg, (int)lp); return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
        case PP_OK: read_dialog(dlg, 1); pl_end_dialog(dlg, IDOK); return TRUE;
        case PP_SPECIFY: read_dialog(dlg, 0); pl_end_dialog(dlg, PP_MEASURE); return TRUE;
        case IDCANCEL:
        case PP_CANCEL: pl_end_dialog(dlg, 0); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

int apply_planprops(HWND hwnd)
{
    PLANIMAGE &p = plan_image;
    if (planprops_scale == p.scalefactor && planprops_rotation == p.rotation) return 0;
    // From the turn the tiles have now to the wanted one.
    static const int TURN[4][4] = {{0, 1, 2, 3}, {2, 0, 3, 1}, {1, 3, 0, 2}, {3, 2, 1, 0}};
    int from = p.rotation >= 0 && p.rotation <= 3 ? p.rotation : 0;
    int to = planprops_rotation >= 0 && planprops_rotation <= 3 ? planprops_rotation : 0;
    int turn = TURN[from][to];
    p.scalefactor = planprops_scale;
    p.rotation = to;
    plan_changed = 1;
    if (turn != 0) {
        HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
        int ok = rotate_tiffbmps(turn);
        pl_set_cursor(old);
        if (!ok) {
            error_box("WARNING: Because the rotation failed, you will have to import this plan image again.");
            unload_planimage();
            prepare_planredraw(1);
            full_redraw(hwnd);
            update_scrollbars(1, 1);
            return 0;
        }
    }
    plan_place.offx = plan_place.offy = 0.0;
    place_planimage();
    show_placedplan(hwnd, 0);
    return 1;
}

int mp_scaleplan(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) return start(hwnd, wp);
    SCALEPLANSTATE *st = sp_state;
    if (!st) return 1;
    switch (msg) {
    case WM_ENDMODE:
        mode_free(st);
        sp_state = nullptr;
        mode_finish(-1, -1);
        break;
    case WM_MOUSEMOVE: {
        pnt p = mouse_world(lp);
        if (st->step == 1) {
            band(hwnd, st);
            wa_ortho(&p.x, &p.y, st->first.x, st->first.y);
            st->second = p;
            band(hwnd, st);
        }
        track_planwindow(p.x, p.y);
        break;
    }
    case WM_LBUTTONDOWN: click(hwnd, st, lp); break;
    case WM_RBUTTONDOWN:
        if (st->step == 1) band(hwnd, st);
        back_to_dialog(hwnd, st);
        break;
    case WM_KEYDOWN: {
        // Arrow keys step one inch here, whatever the snap step.
        int kept = snapval;
        snapval = 0;
        do_cmdkey(hwnd, (int)wp, 0.0, 0.0);
        snapval = kept;
        break;
    }
    case WM_RESUMEMODE: set_drawcursor(4); break;
    case WM_REDRAWMODE:
        if (st->step == 1) band(hwnd, st);
        break;
    }
    return 1;
}
