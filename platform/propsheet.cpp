// Property sheets: a dialog holding a tab control, one child dialog per page
// (made at its first activation) and the OK / Cancel / Apply buttons.
#include <QTabBar>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabWidget>
#include <vector>
#include <cstdio>
#include <map>

#include "platform/dialog_qt.h"
#include "platform/propsheet.h"

namespace {
// Runs a tabbed modal dialog whose pages are child dialogs built the first time they are shown.
// pl_property_sheet copies the pages into a Sheet on its own stack, lays out a template for the
// frame and runs it; sheet_proc finds that Sheet again through the sheets() map. A change of page,
// whether by tab, key or message, goes through switch_to, which asks the old page to let go and
// the new one to accept. OK and Apply go through apply_all. The tab strip is only a selector: it
// reports a click, and switch_to sets it back when a page refuses.
struct Sheet {
    PROPSHEETHEADER header{};
    std::vector<PROPSHEETPAGE> pages;
    std::vector<std::string> titles;
    std::vector<HWND> page_wnd;
    int cur = -1;
    HWND hwnd = nullptr, tabs = nullptr;
    bool apply = true;
    RECT page_area{};  // pixels in the sheet's client area
};
// Does not own the Sheets: they live on pl_property_sheet's stack, so an entry must go before that
// call returns.
std::map<HWND, Sheet *> &sheets()
{
    static std::map<HWND, Sheet *> m;
    return m;
}

// The tab strip: a control holding a QTabWidget with empty tabs; the pages
// are windows of their own lying over its pane.
LRESULT tabs_message(pl_ctl *c, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND h = c->hwnd;
    auto *tw = qobject_cast<QTabWidget *>(c->w);
    switch (msg) {
    case WM_CREATE: {
        auto *t = new QTabWidget;
        t->setFocusPolicy(Qt::NoFocus);
        t->tabBar()->setFocusPolicy(Qt::NoFocus);
        pl_ctl_host(c, t);
        QObject::connect(t, &QTabWidget::currentChanged, [h](int) {
            pl_ctl *c = pl_ctl_of(h);
            if (c && !c->quiet) pl_ctl_notify(h, 1);
        });
        return 0;
    }
    case WM_USER + 1:  // add a tab: lp the title
        // Adding the first tab makes Qt emit currentChanged; the raised counter keeps that from
        // reaching the sheet as a click.
        ++c->quiet;
        tw->addTab(new QWidget, pl_qstring((const char *)lp));
        --c->quiet;
        return tw->count() - 1;
    case WM_USER + 2:  // select quietly
        // switch_to sets the tab this way, so its own correction does not come back as a new
        // request to switch.
        ++c->quiet;
        tw->setCurrentIndex((int)wp);
        --c->quiet;
        return 0;
    case WM_USER + 3: return tw->currentIndex();
    case WM_USER + 4: return tw->tabBar()->sizeHint().height();
    case WM_USER + 5: {  // the width every title needs, frame included
        QStyleOptionTabWidgetFrame opt;
        opt.initFrom(tw);
        return tw->tabBar()->sizeHint().width() + tw->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, tw);
    }
    case WM_GETDLGCODE: return 0;
    default: break;
    }
    return pl_ctl_default(c, msg, wp, lp);
}

LRESULT tabs_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    return pl_ctl_dispatch(h, msg, wp, lp, DLGK_CUSTOM, tabs_message);
}

void register_tabs()
{
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASS wc{};
    wc.lpfnWndProc = tabs_proc;
    wc.hCursor = pl_load_system_cursor(IDC_ARROW);
    wc.hbrBackground = pl_dialog_face_brush();
    wc.lpszClassName = "PL:PAGETABS";
    pl_register_class(&wc);
}

Sheet *sheet_of(HWND h)
{
    auto it = sheets().find(h);
    return it == sheets().end() ? nullptr : it->second;
}

// Sends one PSN_ code to a page and returns its answer. A page not made yet answers 0, which reads
// as consent. DWLP_MSGRESULT is cleared first so an old answer is not taken for a new one.
LRESULT notify(Sheet *s, int page, int code)
{
    HWND p = s->page_wnd[(size_t)page];
    if (!pl_alive(p)) return 0;
    NMHDR nm{s->hwnd, 0, code};
    pl_set_window_long(p, DWLP_MSGRESULT, 0);
    return pl_send_message(p, WM_NOTIFY, 0, (LPARAM)&nm);
}

bool make_page(Sheet *s, int i)
{
    if (pl_alive(s->page_wnd[(size_t)i])) return true;
    const DLGTEMPLATE *t = pl_find_dialog_template(s->pages[(size_t)i].pszTemplate);
    if (!t) return false;
    DLGTEMPLATE pt = *t;
    // The page's template may describe a window of its own; frame and WS_VISIBLE come off so it
    // fits in the pane and stays hidden until switch_to shows it.
    pt.style = (pt.style & ~(DWORD)(WS_VISIBLE | WS_POPUP | WS_CAPTION | WS_BORDER | DS_MODALFRAME | WS_SYSMENU)) |
               WS_CHILD | DS_CONTROL;
    pt.x = pt.y = 0;
    HWND p = pl_dialog_build(&pt, s->hwnd, s->pages[(size_t)i].pfnDlgProc, (LPARAM)&s->pages[(size_t)i], true);
    if (!p) return false;
    s->page_wnd[(size_t)i] = p;
    pl_set_window_pos(p, nullptr, s->page_area.left, s->page_area.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

// Leaves the current page (it may refuse) and shows page i.
bool switch_to(Sheet *s, int i)
{
    if (i < 0 || i >= (int)s->pages.size() || i == s->cur) return i == s->cur;
    if (s->cur >= 0 && notify(s, s->cur, PSN_KILLACTIVE)) {
        // The strip has already moved to the clicked tab, so a refusal puts it back.
        pl_send_message(s->tabs, WM_USER + 2, (WPARAM)s->cur, 0);
        return false;
    }
    if (!make_page(s, i)) {
        pl_send_message(s->tabs, WM_USER + 2, (WPARAM)std::max(0, s->cur), 0);
        return false;
    }
    HWND old = s->cur >= 0 ? s->page_wnd[(size_t)s->cur] : nullptr;
    HWND f = pl_get_focus();
    bool focus_in_old = old && f && pl_is_child(old, f);
    int prev = s->cur;
    // Set before PSN_SETACTIVE so a page asking for PSM_GETCURRENTPAGEHWND during it gets itself.
    // A refusal restores prev, but the first page shown has nothing to go back to, so its refusal
    // is not heeded.
    s->cur = i;
    if (notify(s, i, PSN_SETACTIVE) == -1 && prev >= 0) {
        s->cur = prev;
        pl_send_message(s->tabs, WM_USER + 2, (WPARAM)prev, 0);
        return false;
    }
    HWND p = s->page_wnd[(size_t)i];
    pl_show_window(p, SW_SHOW);
    if (old && old != p) pl_show_window(old, SW_HIDE);
    pl_send_message(s->tabs, WM_USER + 2, (WPARAM)i, 0);
    // Focus moves to the page's first control only if it was on the old page or outside the sheet;
    // a user on the OK button stays there.
    if (focus_in_old || !pl_get_focus() || !pl_is_child(s->hwnd, pl_get_focus())) {
        HWND first = pl_get_next_dlg_tab_item(p, nullptr, FALSE);
        if (first) pl_set_focus(first);
    }
    return true;
}

// Applies every page made so far; false when one keeps the sheet open.
bool apply_all(Sheet *s)
{
    // PSN_KILLACTIVE goes first, so a current page that refuses stops the round before any page
    // has had PSN_APPLY.
    if (s->cur >= 0 && notify(s, s->cur, PSN_KILLACTIVE)) return false;
    for (int i = 0; i < (int)s->pages.size(); ++i) {
        if (!pl_alive(s->page_wnd[(size_t)i])) continue;
        LRESULT r = notify(s, i, PSN_APPLY);
        if (r == PSNRET_INVALID_NOCHANGEPAGE) return false;
        if (r == PSNRET_INVALID) {
            // PSNRET_INVALID also brings the refusing page to the front. Pages before it have
            // already had their PSN_APPLY.
            switch_to(s, i);
            return false;
        }
    }
    return true;
}

void set_apply(Sheet *s, bool on)
{
    if (HWND b = pl_get_dlg_item(s->hwnd, ID_APPLY_NOW)) pl_enable_window(b, on);
}

// Tab titles wider than the pages would need scroll arrows: the sheet
// grows about its centre until every title shows, its buttons staying at
// the right.
void widen_for_titles(HWND sheet, HWND tabs)
{
    // a child's place in the sheet's client area, taken before the sheet moves
    auto place = [sheet](HWND w) {
        RECT r;
        pl_window_rect_in(w, sheet, &r);
        return r;
    };
    RECT tr = place(tabs), sr;
    // Titles needing 420 pixels in a 380 wide strip give extra 40: the sheet moves 20 left and
    // grows by 40, and the buttons move 40 right.
    int extra = (int)pl_send_message(tabs, WM_USER + 5, 0, 0) - (tr.right - tr.left);
    if (extra <= 0) return;
    std::vector<std::pair<HWND, RECT>> buttons;
    for (int id : {(int)IDOK, (int)IDCANCEL, (int)ID_APPLY_NOW})
        if (HWND b = pl_get_dlg_item(sheet, id)) buttons.push_back({b, place(b)});
    pl_get_window_rect(sheet, &sr);
    pl_move_window(sheet, sr.left - extra / 2, sr.top, sr.right - sr.left + extra, sr.bottom - sr.top, FALSE);
    pl_move_window(tabs, tr.left, tr.top, tr.right - tr.left + extra, tr.bottom - tr.top, FALSE);
    for (auto &[b, r] : buttons) pl_move_window(b, r.left + extra, r.top, r.right - r.left, r.bottom - r.top, FALSE);
}

intptr_t sheet_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    Sheet *s = sheet_of(h);
    switch (msg) {
    case WM_INITDIALOG: {
        s = (Sheet *)lp;
        s->hwnd = h;
        // From here on sheet_of finds the Sheet; for messages before this s is null, hence the
        // checks below.
        sheets()[h] = s;
        s->tabs = pl_get_dlg_item(h, ID_PAGE_TABS);
        for (auto &t : s->titles) pl_send_message(s->tabs, WM_USER + 1, 0, (LPARAM)t.c_str());
        widen_for_titles(h, s->tabs);
        RECT tr;
        pl_window_rect_in(s->tabs, h, &tr);
        int bar = (int)pl_send_message(s->tabs, WM_USER + 4, 0, 0);
        s->page_area = RECT{tr.left + 4, tr.top + bar + 4, tr.right - 4, tr.bottom - 4};
        // Before the first page is made, so a PSM_CHANGED the page sends while starting leaves
        // Apply enabled.
        set_apply(s, false);
        int start = (int)std::min<UINT>(s->header.nStartPage, (UINT)s->pages.size() - 1);
        switch_to(s, start);
        return FALSE;  // the page set the focus
    }
    case WM_COMMAND: {
        if (!s) return FALSE;
        int id = LOWORD(wp);
        if (id == ID_PAGE_TABS) {
            switch_to(s, (int)pl_send_message(s->tabs, WM_USER + 3, 0, 0));
            return TRUE;
        }
        if (id == IDOK) {
            if (apply_all(s)) pl_end_dialog(h, 1);
            return TRUE;
        }
        if (id == ID_APPLY_NOW) {
            if (apply_all(s)) set_apply(s, false);
            return TRUE;
        }
        if (id == IDCANCEL) {
            if (s->cur >= 0 && notify(s, s->cur, PSN_QUERYCANCEL)) return TRUE;
            for (int i = 0; i < (int)s->pages.size(); ++i)
                if (pl_alive(s->page_wnd[(size_t)i])) notify(s, i, PSN_RESET);
            pl_end_dialog(h, 0);
            return TRUE;
        }
        return FALSE;
    }
    case PSM_SETCURSEL: {
        if (!s) return FALSE;
        int i = (int)wp;
        // A non-null lp names the page by its address in s->pages, the pointer the page got at
        // WM_INITDIALOG, and wins over the index in wp.
        if (lp)
            for (size_t k = 0; k < s->pages.size(); ++k)
                if ((LPARAM)&s->pages[k] == lp) i = (int)k;
        pl_set_window_long(h, DWLP_MSGRESULT, switch_to(s, i) ? 1 : 0);
        return TRUE;
    }
    case PSM_CHANGED:
        if (s) set_apply(s, true);
        return TRUE;
    case PSM_UNCHANGED: return TRUE;
    case PSM_PRESSBUTTON: {
        int id = wp == PSBTN_OK || wp == PSBTN_FINISH ? IDOK : wp == PSBTN_CANCEL ? IDCANCEL
               : wp == PSBTN_APPLYNOW ? ID_APPLY_NOW : 0;
        // Posted, so the button's work, which may end the dialog, is not done inside the call the
        // page is making.
        if (id) pl_post_message(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)pl_get_dlg_item(h, id));
        return TRUE;
    }
    case PSM_SETTITLE: pl_set_window_text(h, (const char *)lp); return TRUE;
    case PSM_GETCURRENTPAGEHWND:
        pl_set_window_long(h, DWLP_MSGRESULT, s && s->cur >= 0 ? (intptr_t)s->page_wnd[(size_t)s->cur] : 0);
        return TRUE;
    case WM_DESTROY:
        sheets().erase(h);
        return FALSE;
    default: return FALSE;
    }
}
}  // namespace

int pl_sheet_page_key(HWND dlg, const MSG *msg)
{
    if (msg->message != WM_KEYDOWN || (msg->wParam != VK_NEXT && msg->wParam != VK_PRIOR) ||
        pl_get_key_state(VK_CONTROL) >= 0)
        return 0;
    Sheet *s = sheet_of(dlg);
    if (!s && pl_alive(dlg)) s = sheet_of(pl_get_parent(dlg));
    int n = s ? (int)s->pages.size() : 0;
    if (n <= 0) return 0;
    // Wraps at both ends: with 3 pages counted from 0, next from page 2 gives 3 % 3 = 0, and
    // previous from 0 gives 2 % 3 = 2.
    int to = ((s->cur < 0 ? 0 : s->cur) + (msg->wParam == VK_NEXT ? 1 : n - 1)) % n;
    pl_send_message(s->hwnd, PSM_SETCURSEL, (WPARAM)to, 0);
    return 1;
}

intptr_t pl_property_sheet(const PROPSHEETHEADER *hd)
{
    if (!hd || !hd->ppsp || hd->nPages == 0) return -1;
    register_tabs();
    Sheet s;
    s.header = *hd;
    s.apply = !(hd->dwFlags & PSH_NOAPPLYNOW);
    int pcx = 0, pcy = 0;
    for (UINT i = 0; i < hd->nPages; ++i) {
        const PROPSHEETPAGE &p = hd->ppsp[i];
        const DLGTEMPLATE *t = pl_find_dialog_template(p.pszTemplate);
        if (!t) {
            std::fprintf(stderr, "property page template %s not found\n", p.pszTemplate ? p.pszTemplate : "(null)");
            return -1;
        }
        // All copies are in place before any page is made; pages hold pointers into this vector,
        // so it must not grow later.
        s.pages.push_back(p);
        s.titles.push_back((p.dwFlags & PSP_USETITLE) && p.pszTitle ? p.pszTitle : t->caption);
        s.page_wnd.push_back(nullptr);
        pcx = std::max(pcx, t->cx);
        pcy = std::max(pcy, t->cy);
    }
    // The sheet's own template, in dialog units of the pages' font.
    DLGTEMPLATE t{};
    t.name = hd->pszCaption ? hd->pszCaption : "";
    t.caption = t.name;
    t.font = "MS Sans Serif";
    t.pointsize = 8;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_CONTEXTHELP | DS_SETFONT;
    const int m = 7, tabh = 14, pad = 4, bw = 50, bh = 14, gap = 4;
    t.cx = pcx + 2 * m + 2 * pad;
    // For pages 200 by 120 this gives 222 by 177: strip and pane from 7 to 149, buttons from 156
    // to 170, and 7 left below.
    t.cy = m + tabh + pcy + 2 * pad + m + bh + m;
    if (hd->dwFlags & PSH_USECALLBACK && hd->pfnCallback) hd->pfnCallback(nullptr, PSCB_PRECREATE, (LPARAM)&t);
    // Never a help button on the caption; the style is kept for the callback's sake.
    DLGITEMTEMPLATE tabs{DLGK_CUSTOM, "PL:PAGETABS", ID_PAGE_TABS, "", m, m, t.cx - 2 * m, tabh + pcy + 2 * pad,
                         WS_CHILD | WS_VISIBLE};
    t.items.push_back(tabs);
    int nb = s.apply ? 3 : 2;
    // Right-aligned: at width 222 with three buttons x starts at 222 - 7 - 150 - 8 = 57, and the
    // last ends at 215.
    int x = t.cx - m - nb * bw - (nb - 1) * gap, y = t.cy - m - bh;
    t.items.push_back({DLGK_DEFPUSHBUTTON, "BUTTON", IDOK, "OK", x, y, bw, bh, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_CHILD | WS_VISIBLE});
    x += bw + gap;
    t.items.push_back({DLGK_PUSHBUTTON, "BUTTON", IDCANCEL, "Cancel", x, y, bw, bh, WS_TABSTOP | WS_CHILD | WS_VISIBLE});
    if (s.apply) {
        x += bw + gap;
        t.items.push_back({DLGK_PUSHBUTTON, "BUTTON", ID_APPLY_NOW, "&Apply", x, y, bw, bh, WS_TABSTOP | WS_CHILD | WS_VISIBLE});
    }
    // Cleared after the callback, which may have set it, so the sheet is built hidden whatever
    // style was chosen.
    t.style &= ~(DWORD)WS_VISIBLE;
    HWND sheet = pl_dialog_build(&t, hd->hwndParent, sheet_proc, (LPARAM)&s, false);
    if (!sheet) return -1;
    if (hd->dwFlags & PSH_USECALLBACK && hd->pfnCallback) hd->pfnCallback(sheet, PSCB_INITIALIZED, 0);
    pl_dialog *d = pl_dialog_of(sheet);
    if (d) d->tmpl = t.name;
    intptr_t r = pl_dialog_run_modal(sheet, hd->hwndParent);
    // s goes out of scope on return, so no entry may point to it, whether or not WM_DESTROY came
    // first.
    sheets().erase(sheet);
    return r;
}
