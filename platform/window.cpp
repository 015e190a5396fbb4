// Window classes and windows: the records behind HWND and their life.
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <algorithm>
#include <cstring>
#include <map>
#include <new>

#include "platform/gdi_impl.h"
#include "platform/gdi_qt.h"
#include "platform/handlemem.h"
#include "platform/window_qt.h"
#include "platform/controls.h"

namespace {
// The registered classes; the records go with the registry at exit.
struct CLASSES : std::map<std::string, pl_class *> {
    ~CLASSES()
    {
        for (auto &c : *this) delete c.second;
    }
};
// Built on first use, so a class can be registered from another file's static initialisation
// without this map having to be constructed earlier.
CLASSES &classes()
{
    static CLASSES m;
    return m;
}
// These three may go stale between a window's death and their clearing, so the public getters pass
// them through pl_alive before handing them out.
HWND focus_wnd = nullptr;
HWND active_wnd = nullptr;
HWND capture_wnd = nullptr;
// Stacking order of top-level windows: the larger z lies nearer the top, and pl_window_from_point
// picks the largest under a point. Children don't use it; their order is their position in the
// parent's children list.
uint64_t next_z = 1;
// Stands for the whole screen and is neither created by pl_create_window nor listed in
// pl_all_windows. The functions that accept it compare its address before they ask pl_alive.
pl_window desktop_record;

// Makes the key of the class registry, so that class names match whatever their case. Null becomes
// the empty string. The cast to unsigned char is needed because toupper is undefined for negative
// values other than EOF.
std::string upper(const char *s)
{
    std::string r = s ? s : "";
    for (auto &c : r) c = (char)std::toupper((unsigned char)c);
    return r;
}

// Decides the coordinate system of rect: relative to the parent's client area when true, screen
// coordinates when false. An owned popup has an owner but no parent, so it counts as top-level
// here.
bool is_child_style(HWND w) { return (w->style & WS_CHILD) && w->parent; }

// Works out how far the client area lies inside rect on each side. The sums start from plain
// assignments, so calling it again after a change doesn't add the margins twice. It reads bar_h
// and the frame margins, which must be up to date first.
void compute_nonclient(HWND w)
{
    w->nc_left = w->frame_l;
    w->nc_top = w->frame_t + w->bar_h;
    w->nc_right = w->frame_r;
    w->nc_bottom = w->frame_b;
    // WS_CAPTION is more than one bit and includes WS_BORDER, hence the comparison with the whole
    // mask. The one-pixel line is for windows without a caption or a frame of their own: a bare
    // bordered child of 100 by 50 gets a client area of 98 by 48.
    if ((w->style & WS_BORDER) && (w->style & WS_CAPTION) != WS_CAPTION && !w->frame_t) {
        w->nc_left += 1;
        w->nc_top += 1;
        w->nc_right += 1;
        w->nc_bottom += 1;
    }
    int sr = 0, sb = 0;
    // Scroll bars take their room from the right and the bottom, inside any border counted above.
    pl_scroll_nonclient(w, &sr, &sb);
    w->nc_right += sr;
    w->nc_bottom += sb;
}

// Never negative: a window 20 high whose margins add up to 30 has a client height of 0, not -10.
void client_size_from_rect(HWND w, int *cw, int *ch)
{
    *cw = std::max(0, w->rect.right - w->rect.left - w->nc_left - w->nc_right);
    *ch = std::max(0, w->rect.bottom - w->rect.top - w->nc_top - w->nc_bottom);
}

// Paints area, in client coordinates, straight into the back-store with the class brush, white if
// the class has none. The picture must exist already; pl_backstore calls this right after making
// it.
void fill_background(HWND w, const QRect &area)
{
    if (area.isEmpty()) return;
    HBRUSH br = w->cls ? w->cls->wc.hbrBackground : nullptr;
    if (!br) br = (HBRUSH)pl_get_stock_object(WHITE_BRUSH);
    HDC dc = pl_dc_for_image(&w->back);
    // QRect's right and bottom are the last pixel inside, RECT's the first one outside. A width of
    // 10 from 0 has right() 9 and needs 10 here.
    RECT r{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    pl_fill_rect(dc, &r, br);
    pl_delete_dc(dc);
}

int backstores_made = 0;

// A window shows only if it and its parents up to the top-level one have their flag set. Hiding a
// parent leaves the children's own flags alone, so they reappear with it. Owners play no part.
bool visible_chain(HWND w)
{
    for (; w; w = is_child_style(w) ? w->parent : nullptr)
        if (!w->visible) return false;
    return true;
}

// Records of windows destroyed while a destruction is under way, freed when
// the outermost one returns: until then its callers may still look at them.
std::vector<HWND> &finished()
{
    static std::vector<HWND> v;
    return v;
}
int destroy_depth = 0;

// The list is swapped out first, so the loop runs over a vector nothing else can change. The
// destructor is called by hand because pl_create_window built the record with placement new; the
// memory itself goes back through pl_handle_delete.
void free_finished()
{
    std::vector<HWND> v;
    v.swap(finished());
    for (HWND w : v) {
        w->~pl_window();
        pl_handle_delete(w);
    }
}

// Counts nested destructions by scope, so every return path of pl_destroy_window is covered. An
// owner destroying one owned window takes the depth 1, 2, 1, 0, and the records of both are freed
// at the 0.
struct DESTROYING {
    DESTROYING() { destroy_depth++; }
    ~DESTROYING()
    {
        if (--destroy_depth == 0) free_finished();
    }
};

// First half of a destruction: WM_DESTROY goes to the parent before its children, while the whole
// tree is still alive and can be asked for its contents.
void send_destroy(HWND w)
{
    if (!pl_alive(w)) return;
    pl_send_message(w, WM_DESTROY, 0, 0);
    // A copy, because a handler may add, move or destroy children during the walk; that is also
    // why each is checked again with pl_alive.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        if (pl_alive(c)) {
            // With this set, a handler that calls pl_destroy_window on the child gets 0 instead of
            // starting a second destruction.
            c->destroying = true;
            send_destroy(c);
        }
}

// Second half: children are taken apart before their parent, so WM_NCDESTROY arrives from the
// bottom up. The copy of the list is needed since each child removes itself from its parent's
// children.
void finish_destroy(HWND w)
{
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        if (pl_alive(c)) finish_destroy(c);
    // Sent while alive is still set, so the handler can use its handle for the last time.
    // Everything the record holds is released after this.
    pl_send_message(w, WM_NCDESTROY, 0, 0);
    if (focus_wnd == w) focus_wnd = nullptr;
    if (active_wnd == w) active_wnd = nullptr;
    if (capture_wnd == w) {
        capture_wnd = nullptr;
        pl_qt_set_capture(w, false);
    }
    pl_queue_purge(w);
    pl_timers_purge(w);
    if (w->parent) {
        auto &v = w->parent->children;
        v.erase(std::remove(v.begin(), v.end(), w), v.end());
    }
    // A top-level window owns its menu, whether passed in or loaded from the class, and takes it
    // along.
    if (w->menu && !is_child_style(w)) pl_destroy_menu(w->menu);
    w->menu = nullptr;
    pl_qt_destroy(w);
    pl_release_image(&w->back);
    w->back = QImage();
    w->plain_set = false;
    w->extra.clear();
    // From here pl_alive refuses the handle, but the memory stays readable until the outermost
    // destruction returns. pl_destroy_window relies on that when it reads rect and owner
    // afterwards.
    w->alive = false;
    auto &all = pl_all_windows();
    all.erase(std::remove(all.begin(), all.end(), w), all.end());
    finished().push_back(w);
}
}  // namespace

// Top-level windows and children together, in order of creation. Creating and destroying change
// it, so code that may do either while walking it has to collect its handles first.
std::vector<HWND> &pl_all_windows()
{
    static std::vector<HWND> v;
    return v;
}

bool pl_alive(HWND hwnd)
{
    // A stale handle names no live record; garbage neither.
    return pl_handle_live(hwnd) && hwnd->alive;
}

// Follows parents, not owners: a dialog is its own top-level window even when another owns it.
// Null gives null.
HWND pl_top_level(HWND hwnd)
{
    while (hwnd && is_child_style(hwnd)) hwnd = hwnd->parent;
    return hwnd;
}

// Screen position of the client area's corner, found by adding up the chain of parents. A
// top-level window at (100,50) with margins 4 and 30 gives (104,80); a child at (10,20) in it with
// a one-pixel border gives (115,101). Null gives (0,0), the screen itself.
POINT pl_client_origin(HWND w)
{
    POINT p{0, 0};
    if (!w) return p;
    if (is_child_style(w)) p = pl_client_origin(w->parent);
    p.x += w->rect.left + w->nc_left;
    p.y += w->rect.top + w->nc_top;
    return p;
}

// Returns 1, or 0 when the name or window procedure is missing or the name is already taken in any
// case. A second registration leaves the first as it was.
int pl_register_class(const WNDCLASS *wc)
{
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
    std::string key = upper(wc->lpszClassName);
    if (classes().count(key)) return 0;
    auto *c = new pl_class;
    // The record keeps its own copies of both names, so the caller's buffers may go after the
    // call. The class name pointer is turned to the copy, and the menu name lives on in menu_name
    // alone.
    c->name = wc->lpszClassName;
    c->wc = *wc;
    if (wc->lpszMenuName) c->menu_name = wc->lpszMenuName;
    c->wc.lpszMenuName = nullptr;
    c->wc.lpszClassName = c->name.c_str();
    classes()[key] = c;
    return 1;
}

// Live windows point straight at the class record, so the class can't go while one of them uses
// it. Returns 0 then, and also for an unknown name.
int pl_unregister_class(const char *name)
{
    auto it = classes().find(upper(name));
    if (it == classes().end()) return 0;
    for (HWND w : pl_all_windows())
        if (w->alive && w->cls == it->second) return 0;
    delete it->second;
    classes().erase(it);
    return 1;
}

namespace {
// Goes by width and height, which spares the callers the off-by-one between an exclusive RECT edge
// and an inclusive QRect one.
QRect qrect(const RECT &r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// The part of the primary screen left free by the desktop's own panels. Without a screen, 800 by
// 600 stands in, so the placing code still has something to divide.
QRect screen_area()
{
    QRect avail(0, 0, 800, 600);
    if (QGuiApplication::primaryScreen()) avail = QGuiApplication::primaryScreen()->availableGeometry();
    return avail;
}

// The part of a top-level window's client area its docked bars leave free
// (children along its left and top edges), in screen coordinates.
QRect free_client(HWND top)
{
    // The children's rectangles are relative to the client area, so the bars are measured from 0
    // and the screen origin is added once, at the end.
    POINT o = pl_client_origin(top);
    int left = 0, t = 0;
    for (HWND c : top->children) {
        if (!c->alive || !c->visible) continue;
        QRect r = qrect(c->rect);
        // Shape tells the two kinds of bar apart: taller than wide at the left edge, wider than
        // tall at the top edge. A bar of 600 by 28 at (0,0) has bottom() 27, so the free part
        // starts at 28. A square child counts as neither.
        if (r.left() <= 0 && r.height() > r.width()) left = std::max(left, r.right() + 1);
        if (r.top() <= 0 && r.width() > r.height()) t = std::max(t, r.bottom() + 1);
    }
    return QRect(o.x + left, o.y + t, std::max(0, top->cw - left), std::max(0, top->ch - t));
}

// What a new window must leave visible of the windows it belongs to: their
// title and menu bars and their docked bars. A window a dialog owns (its
// preview) lives only while the dialog holds the windows below it: with
// to_dialog it keeps clear of that dialog alone, as nothing it covers of
// those is of use meanwhile.
std::vector<QRect> kept_clear(HWND owner, bool to_dialog = false)
{
    std::vector<QRect> keep;
    // Climbs from owner to owner. Hidden windows add nothing but don't stop the climb; a null or
    // dead one ends it.
    for (HWND t = owner ? pl_top_level(owner) : nullptr; pl_alive(t); t = t->owner ? pl_top_level(t->owner) : nullptr) {
        if (t->visible) {
            QRect all = qrect(t->rect), fr = free_client(t);
            // Two strips for each visible window, top first, and moved_clear depends on that
            // pairing. A window at (100,100) of 800 by 600 whose free part starts at (164,180)
            // gives a strip of 800 by 80 and one of 64 by 600, both from (100,100).
            keep.push_back(QRect(all.left(), all.top(), all.width(), std::max(0, fr.top() - all.top())));
            keep.push_back(QRect(all.left(), all.top(), std::max(0, fr.left() - all.left()), all.height()));
        }
        // "#32770" is the class name of standard dialogs. The break comes after the dialog's own
        // strips are in, so the dialog is still kept clear while the windows below it are left
        // out.
        if (to_dialog && t->cls && t->cls->name == "#32770") break;
    }
    return keep;
}

// Touching edges don't count as covering, and an empty strip, from a window without bars on that
// side, blocks nothing.
bool clear_of(const QRect &r, const std::vector<QRect> &keep)
{
    for (const QRect &k : keep)
        if (!k.isEmpty() && k.intersects(r)) return false;
    return true;
}

// The place asked for moved by the least that clears what kept_clear keeps
// (its rectangles come in pairs: a window's top bars, then those docked on
// its left): down below the bars across the top, right of those on the
// left. False when that leaves the screen or still covers one.
bool moved_clear(HWND owner, QRect *r)
{
    std::vector<QRect> keep = kept_clear(owner, true);
    // A strip across the top ending at y 179 moves the rectangle's top to 180. A later pair can
    // push the rectangle again, so the result is tested against all strips at the end. The
    // rectangle is changed even when the answer is false; callers may use it only on true.
    for (size_t i = 0; i + 1 < keep.size(); i += 2) {
        if (!keep[i].isEmpty() && keep[i].intersects(*r)) r->moveTop(keep[i].bottom() + 1);
        if (!keep[i + 1].isEmpty() && keep[i + 1].intersects(*r)) r->moveLeft(keep[i + 1].right() + 1);
    }
    return screen_area().contains(*r) && clear_of(*r, keep);
}

// Shifts a rectangle of size sz so that it lies in area. With x 700, a width of 300 and an area of
// 800 from 0, x becomes 500. The outer max wins when sz is larger than the area, so the top-left
// corner stays in view and the overhang is at the right and bottom.
QPoint inside(QPoint p, QSize sz, const QRect &area)
{
    int x = std::max(area.left(), std::min(p.x(), area.right() + 1 - sz.width()));
    int y = std::max(area.top(), std::min(p.y(), area.bottom() + 1 - sz.height()));
    return QPoint(x, y);
}
}  // namespace

// Finds a place for a w by h window, trying in turn the right of the owner, its left, and on top
// of it. Without a visible owner it is the middle of the screen.
POINT pl_new_window_place(HWND owner, int w, int h)
{
    QRect scr = screen_area();
    QSize sz(w, h);
    HWND top = owner ? pl_top_level(owner) : nullptr;
    if (!pl_alive(top) || !top->visible) {
        QPoint c = inside(QPoint(scr.center().x() - w / 2, scr.center().y() - h / 2), sz, scr);
        return POINT{c.x(), c.y()};
    }
    std::vector<QRect> keep = kept_clear(owner);
    QRect o = qrect(top->rect);
    // beside the owner, as far up as it goes
    for (QPoint p : {QPoint(o.right() + 1, o.top()), QPoint(o.left() - w, o.top())}) {
        // Beside the owner, the full width must fit on the screen or the side is passed over; only
        // the height may be shifted by inside. An owner spanning 100 to 700 on a screen 900 wide
        // has 200 free at its right, too little for a width of 300.
        if (p.x() < scr.left() || p.x() + w > scr.right() + 1) continue;
        QPoint q = inside(p, sz, scr);
        // The strips include those of windows further up the owner chain, so a place beside the
        // owner can still fail by covering the menu bar of its own owner.
        if (clear_of(QRect(q, sz), keep)) return POINT{q.x(), q.y()};
    }
    // over it: centred on the free part of its client area, whose top-left
    // corner it never passes
    QRect fr = free_client(top);
    // The max keeps a window larger than the free part at that part's top-left corner instead of
    // centring it over the bars above.
    QPoint p(fr.left() + std::max(0, (fr.width() - w) / 2), fr.top() + std::max(0, (fr.height() - h) / 2));
    QPoint q = inside(p, sz, scr);
    return POINT{q.x(), q.y()};
}

// 1 when the rectangle would cover a strip kept_clear protects, otherwise 0. Without an owner
// there are no strips, so the answer is 0.
int pl_new_window_needs_place(HWND owner, const RECT &r)
{
    return clear_of(qrect(r), kept_clear(owner, true)) ? 0 : 1;
}

// Builds the record, places it, makes its Qt side, then announces it with WM_NCCREATE, WM_CREATE,
// WM_SIZE and WM_MOVE before showing it. Any of these handlers may destroy the window, so pl_alive
// is asked after each, and null is returned if it has gone.
HWND pl_create_window(DWORD exstyle, const char *cls, const char *title, DWORD style, int x, int y,
                      int w, int h, HWND parent, HMENU menu, void *params)
{
    auto it = classes().find(upper(cls));
    if (it == classes().end()) {
        // the standard controls register on first use
        pl_register_controls();
        it = classes().find(upper(cls));
    }
    if (it == classes().end()) return nullptr;
    if (parent && !pl_alive(parent)) return nullptr;
    // A child's position means nothing without a parent, so this combination is refused before
    // anything is allocated.
    if ((style & WS_CHILD) && !parent) return nullptr;
    pl_ensure_app();

    static_assert(sizeof(pl_window) <= 4096, "a window record takes one page");
    // The handle is the address of the record itself: the record is built in place in this memory,
    // and free_finished undoes both steps.
    void *rec = pl_handle_new(sizeof(pl_window));
    if (!rec) return nullptr;
    HWND wnd = new (rec) pl_window;
    wnd->cls = it->second;
    wnd->proc = it->second->wc.lpfnWndProc;
    // Shown, maximised and minimised are kept in fields of their own, so they are left out of
    // style here; pl_get_window_long adds them back when asked.
    wnd->style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    wnd->exstyle = exstyle;
    wnd->enabled = !(style & WS_DISABLED);
    if (style & WS_CHILD) {
        wnd->parent = parent;
        // For a child the menu argument carries the control id that pl_get_dlg_item looks for.
        wnd->id = (intptr_t)menu;
    } else {
        // A top-level window's parent argument is its owner.
        wnd->owner = parent ? pl_top_level(parent) : nullptr;
        wnd->menu = menu;
        // The class menu is a fallback for a window created without one; each such window loads
        // its own.
        if (!menu && !it->second->menu_name.empty()) wnd->menu = pl_load_menu(it->second->menu_name.c_str());
        wnd->z = next_z++;
    }
    wnd->text = title ? title : "";
    // Zero-filled, and a negative count is treated as none. The vector's size is the limit
    // pl_get_window_long and pl_set_window_long check against.
    wnd->extra.assign((size_t)std::max(0, it->second->wc.cbWndExtra), 0);

    if (!(style & WS_CHILD)) {
        QRect avail = screen_area();
        // The default width decides both sizes, whatever h says: an area of 1920 by 1040 gives
        // 1440 by 780.
        if (w == CW_USEDEFAULT) {
            w = avail.width() * 3 / 4;
            h = avail.height() * 3 / 4;
        }
        if (x == CW_USEDEFAULT && !wnd->owner) {
            x = avail.left() + 40;
            y = avail.top() + 40;
        } else if (wnd->owner && upper(cls) != "#32770" &&
                   (x == CW_USEDEFAULT || pl_new_window_needs_place(wnd->owner, RECT{x, y, x + w, y + h}))) {
            // An owned window stays clear of the menu bar and docked bars of
            // the windows it belongs to: as near to where it was asked for
            // as that allows (a place saved or worked out before the owner
            // got its frame), else where a window manager would put it.
            QRect asked(x, y, w, h);
            // Only a place really asked for can be nudged; with CW_USEDEFAULT, or when nudging
            // fails, pl_new_window_place picks one. This has to come after the default size is
            // settled, since both work with w and h.
            POINT p = x != CW_USEDEFAULT && moved_clear(wnd->owner, &asked) ? POINT{asked.x(), asked.y()}
                                                                           : pl_new_window_place(wnd->owner, w, h);
            x = p.x;
            y = p.y;
        }
    } else {
        // As with top-level windows, the default in x or w speaks for the pair, so y and h are
        // ignored along with it.
        if (x == CW_USEDEFAULT) x = y = 0;
        if (w == CW_USEDEFAULT) w = h = 0;
    }
    wnd->rect = RECT{x, y, x + std::max(0, w), y + std::max(0, h)};
    // In both lists before the first message goes out, so a handler can already find the window by
    // looking for it or by walking its parent's children.
    pl_all_windows().push_back(wnd);
    if (parent && (style & WS_CHILD)) parent->children.push_back(wnd);

    if (wnd->menu && !(style & WS_CHILD)) pl_menu_set_owner(wnd->menu, wnd);
    pl_qt_create(wnd);  // sets bar_h and frame margins
    // Needs the margins the previous call has set, and the client size in turn needs the result of
    // this. The order of these calls is fixed.
    compute_nonclient(wnd);
    client_size_from_rect(wnd, &wnd->cw, &wnd->ch);
    pl_qt_sync_geometry(wnd);

    // Handlers see the style as the caller gave it, with the visible and maximised bits, but the
    // position and size as worked out above.
    CREATESTRUCT cs{params, wnd->menu, parent, h, w, y, x, style, title, cls, exstyle};
    // Two ways to refuse: 0 from WM_NCCREATE or -1 from WM_CREATE. After a refusal of the first,
    // the second is not sent.
    if (pl_send_message(wnd, WM_NCCREATE, 0, (LPARAM)&cs) == 0 || !pl_alive(wnd) ||
        pl_send_message(wnd, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        if (pl_alive(wnd)) pl_destroy_window(wnd);
        return nullptr;
    }
    if (!pl_alive(wnd)) return nullptr;
    // The size and place were set directly in the record, so the window hears of them here rather
    // than through pl_set_window_pos.
    pl_send_message(wnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(wnd->cw, wnd->ch));
    if (!pl_alive(wnd)) return nullptr;
    // WM_MOVE carries the corner of the client area: in the parent's client coordinates for a
    // child, on the screen for a top-level window.
    POINT org = is_child_style(wnd) ? POINT{wnd->rect.left + wnd->nc_left, wnd->rect.top + wnd->nc_top}
                                   : pl_client_origin(wnd);
    pl_send_message(wnd, WM_MOVE, 0, MAKELPARAM(org.x, org.y));
    if (!pl_alive(wnd)) return nullptr;
    if (style & WS_MAXIMIZE) pl_show_window(wnd, SW_MAXIMIZE);
    else if (style & WS_VISIBLE) pl_show_window(wnd, SW_SHOW);
    return pl_alive(wnd) ? wnd : nullptr;
}

// Returns 1 when done and 0 for a dead handle or one already being destroyed, which makes a
// repeated call from inside WM_DESTROY harmless to the one in progress.
int pl_destroy_window(HWND hwnd)
{
    if (!pl_alive(hwnd) || hwnd->destroying) return 0;
    DESTROYING frame;
    hwnd->destroying = true;
    // Owned windows go first.
    std::vector<HWND> owned;
    // Collected first, because destroying a window removes it from the very list being walked.
    for (HWND w : pl_all_windows())
        if (w->alive && w->owner == hwnd) owned.push_back(w);
    for (HWND w : owned) pl_destroy_window(w);
    if (hwnd->visible) {
        hwnd->visible = false;
        pl_qt_sync_visible(hwnd, false);
    }
    // Released while the holder is still alive, so it can receive WM_CAPTURECHANGED.
    if (capture_wnd && (capture_wnd == hwnd || pl_is_child(hwnd, capture_wnd))) pl_release_capture();
    send_destroy(hwnd);
    if (!pl_alive(hwnd)) return 1;
    HWND parent = hwnd->parent;
    // Has to be read now: finish_destroy clears active_wnd, and the owner would then never be
    // activated below.
    bool was_active = active_wnd == hwnd;
    // Also before finish_destroy, as pl_is_child answers 0 for a window that is no longer alive.
    // The focus is dropped without WM_KILLFOCUS.
    if (focus_wnd && (focus_wnd == hwnd || pl_is_child(hwnd, focus_wnd))) focus_wnd = nullptr;
    finish_destroy(hwnd);
    // hwnd is no longer alive but still readable, kept by the DESTROYING object above. Its rect is
    // in the parent's client coordinates, just what the parent has to repaint.
    if (parent && pl_alive(parent) && is_child_style(hwnd)) {
        RECT r = hwnd->rect;
        pl_invalidate_rect(parent, &r, TRUE);
    }
    if (was_active) {
        active_wnd = nullptr;
        if (pl_alive(hwnd->owner) && hwnd->owner->visible) pl_set_active_window(hwnd->owner);
    }
    return 1;
}

int pl_is_window(HWND hwnd) { return pl_alive(hwnd) ? 1 : 0; }

LRESULT pl_call_window_proc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (!proc) return pl_def_window_proc(hwnd, msg, wp, lp);
    return proc(hwnd, msg, wp, lp);
}

// What happens to a message a window procedure doesn't handle itself. The answers matter: creation
// goes on only because WM_NCCREATE yields 1 and WM_CREATE falls through to 0.
LRESULT pl_def_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (!pl_alive(hwnd)) return 0;
    switch (msg) {
    case WM_NCCREATE: return 1;
    case WM_CLOSE: pl_destroy_window(hwnd); return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved for the system, so they are masked
        // off before comparing. Closing goes through WM_CLOSE, which gives the window the chance
        // to decline.
        if ((wp & 0xFFF0) == SC_CLOSE) pl_send_message(hwnd, WM_CLOSE, 0, 0);
        else if ((wp & 0xFFF0) == SC_MINIMIZE) pl_show_window(hwnd, SW_MINIMIZE);
        else if ((wp & 0xFFF0) == SC_MAXIMIZE) pl_show_window(hwnd, SW_MAXIMIZE);
        else if ((wp & 0xFFF0) == SC_RESTORE) pl_show_window(hwnd, SW_RESTORE);
        return 0;
    case WM_PAINT: {
        // An empty paint still clears the invalid region and erases the background through
        // pl_begin_paint.
        PAINTSTRUCT ps;
        pl_begin_paint(hwnd, &ps);
        pl_end_paint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH br = hwnd->cls->wc.hbrBackground;
        // 0 says nothing was erased, and pl_begin_paint passes that on as fErase, leaving the
        // background to the painter.
        if (!br) return 0;
        RECT r{0, 0, hwnd->cw, hwnd->ch};
        pl_fill_rect((HDC)wp, &r, br);
        return 1;
    }
    case WM_SETCURSOR: {
        // The parent is asked first, and through this same case its own parent before it, so the
        // outermost window that claims the cursor wins.
        if (is_child_style(hwnd) && hwnd->parent &&
            pl_send_message(hwnd->parent, WM_SETCURSOR, wp, lp))
            return 1;
        // The low word of lp is the hit-test code. It is read as signed because some of these
        // codes are negative.
        if ((short)LOWORD(lp) == HTCLIENT) {
            HCURSOR c = pl_cursor_of_window(hwnd);
            if (c) {
                pl_set_cursor(c);
                return 1;
            }
            return 0;
        }
        pl_set_cursor(pl_load_system_cursor(IDC_ARROW));
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE && !(hwnd->style & WS_CHILD)) {
            // If the focus already sits on a control inside the window, it stays there.
            if (!focus_wnd || pl_top_level(focus_wnd) != hwnd) pl_set_focus(hwnd);
        }
        return 0;
    case WM_MOUSEACTIVATE: return 1;
    case WM_SETTEXT:
        hwnd->text = lp ? (const char *)lp : "";
        pl_qt_sync_title(hwnd);
        return 1;
    case WM_GETTEXTLENGTH: return (LRESULT)hwnd->text.size();
    case WM_GETTEXT: return wp && lp ? (LRESULT)pl_copy_text(hwnd->text, (char *)lp, (size_t)wp) : 0;
    case WM_SYSCHAR:
        pl_qt_menu_key((int)wp);
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        // A wheel turn the window can't use climbs to its parent, so a list inside a scrolling
        // pane hands it on.
        if (pl_scroll_wheel(hwnd, msg, wp)) return 0;
        if ((hwnd->style & WS_CHILD) && pl_alive(hwnd->parent)) return pl_send_message(hwnd->parent, msg, wp, lp);
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 of lp says Alt is held. The command is posted, not sent, so the window isn't
        // destroyed while its key message is still being handled.
        if (wp == VK_F4 && (lp & (1 << 29))) pl_post_message(pl_top_level(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        // Bit 30 says the key was already down, so holding F10 opens the menu once. A negative key
        // state means pressed: with Shift or Ctrl the key is left alone.
        if (wp == VK_F10 && !(lp & (1 << 30)) && pl_get_key_state(VK_SHIFT) >= 0 && pl_get_key_state(VK_CONTROL) >= 0)
            pl_qt_menu_keyboard(pl_top_level(hwnd));
        return 0;
    default: return 0;
    }
}

intptr_t pl_get_window_long(HWND hwnd, int index)
{
    if (!pl_alive(hwnd)) return 0;
    switch (index) {
    case GWLP_WNDPROC: return (intptr_t)hwnd->proc;
    case GWLP_ID: return hwnd->id;
    case GWL_STYLE: {
        // Puts the style together from the stored bits and the state fields, so callers see the
        // state as it is now.
        DWORD s = hwnd->style;
        if (hwnd->visible) s |= WS_VISIBLE;
        if (!hwnd->enabled) s |= WS_DISABLED;
        if (hwnd->maximized) s |= WS_MAXIMIZE;
        if (hwnd->minimized) s |= WS_MINIMIZE;
        return (intptr_t)s;
    }
    case GWL_EXSTYLE: return (intptr_t)hwnd->exstyle;
    case GWLP_USERDATA: return hwnd->userdata;
    default:
        // Other indexes are byte offsets into the extra bytes. A full pointer-sized value is tried
        // first, then four bytes at the tail: with 12 extra bytes and 8-byte pointers, index 4
        // reads eight bytes and index 8 reads four, sign-extended. memcpy copes with any
        // alignment.
        if (index < 0 || (size_t)index + sizeof(intptr_t) > hwnd->extra.size()) {
            if (index >= 0 && (size_t)index + 4 <= hwnd->extra.size()) {
                int32_t v;
                std::memcpy(&v, &hwnd->extra[(size_t)index], 4);
                return v;
            }
            return 0;
        }
        intptr_t v;
        std::memcpy(&v, &hwnd->extra[(size_t)index], sizeof v);
        return v;
    }
}

// Returns the previous value, or 0 on failure, which can't be told from a previous value of 0.
intptr_t pl_set_window_long(HWND hwnd, int index, intptr_t value)
{
    if (!pl_alive(hwnd)) return 0;
    intptr_t old = pl_get_window_long(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC: hwnd->proc = (WNDPROC)value; break;
    case GWLP_ID: hwnd->id = value; break;
    case GWL_STYLE:
        // State bits are dropped, since pl_show_window and pl_enable_window look after them. The
        // margins aren't recomputed here; that comes with pl_window_frame_changed or the next move
        // or resize.
        hwnd->style = (DWORD)value & ~(WS_VISIBLE | WS_DISABLED | WS_MAXIMIZE | WS_MINIMIZE);
        break;
    case GWL_EXSTYLE: hwnd->exstyle = (DWORD)value; break;
    case GWLP_USERDATA: hwnd->userdata = value; break;
    default:
        if (index < 0) return 0;
        // The same choice between full and four-byte width as in pl_get_window_long, so what is
        // written at an index is read back with the same width.
        if ((size_t)index + sizeof(intptr_t) <= hwnd->extra.size())
            std::memcpy(&hwnd->extra[(size_t)index], &value, sizeof value);
        else if ((size_t)index + 4 <= hwnd->extra.size()) {
            int32_t v = (int32_t)value;
            std::memcpy(&hwnd->extra[(size_t)index], &v, 4);
        } else
            return 0;
    }
    return old;
}

uintptr_t pl_get_class_long(HWND hwnd, int index)
{
    if (!pl_alive(hwnd)) return 0;
    switch (index) {
    case GCLP_HCURSOR: return (uintptr_t)hwnd->cls->wc.hCursor;
    case GCLP_HICON: return (uintptr_t)hwnd->cls->wc.hIcon;
    case GCLP_HBRBACKGROUND: return (uintptr_t)hwnd->cls->wc.hbrBackground;
    default: return 0;
    }
}

// Writes into the shared class record, so the change holds for all windows of the class, not for
// hwnd alone.
uintptr_t pl_set_class_long(HWND hwnd, int index, uintptr_t value)
{
    if (!pl_alive(hwnd)) return 0;
    uintptr_t old = pl_get_class_long(hwnd, index);
    switch (index) {
    case GCLP_HCURSOR: hwnd->cls->wc.hCursor = (HCURSOR)value; break;
    case GCLP_HICON: hwnd->cls->wc.hIcon = (HICON)value; break;
    case GCLP_HBRBACKGROUND: hwnd->cls->wc.hbrBackground = (HBRUSH)value; break;
    default: return 0;
    }
    return old;
}

int pl_get_class_name(HWND hwnd, char *buf, int max)
{
    if (!pl_alive(hwnd) || !buf || max <= 0) return 0;
    return (int)pl_copy_text(hwnd->cls->name, buf, (size_t)max);
}

// First match in order of creation among top-level windows, hidden ones included. A null class or
// title matches anything; the class is compared without case, the title exactly.
HWND pl_find_window(const char *cls, const char *title)
{
    std::string c = upper(cls);
    for (HWND w : pl_all_windows()) {
        if (!w->alive || is_child_style(w)) continue;
        if (cls && upper(w->cls->name.c_str()) != c) continue;
        if (title && w->text != title) continue;
        return w;
    }
    return nullptr;
}

// ---- geometry ----

int pl_set_window_pos(HWND hwnd, HWND after, int x, int y, int w, int h, UINT flags)
{
    // Moves, sizes, raises, shows or hides, as flags ask. From here on the values in wp count, not
    // the arguments.
    if (!pl_alive(hwnd)) return 0;
    WINDOWPOS wp{hwnd, after, x, y, w, h, flags};
    // Filled in with the current values, so the comparison with the old rectangle below needs no
    // further look at these flags.
    if (flags & SWP_NOMOVE) {
        wp.x = hwnd->rect.left;
        wp.y = hwnd->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        wp.cx = hwnd->rect.right - hwnd->rect.left;
        wp.cy = hwnd->rect.bottom - hwnd->rect.top;
    }
    // The handler may change wp to limit the size or the place, so the rectangle is built only
    // afterwards. With neither a move nor a resize asked for there is nothing to limit.
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
        pl_send_message(hwnd, WM_WINDOWPOSCHANGING, 0, (LPARAM)&wp);
    if (!pl_alive(hwnd)) return 0;
    // After the handler, since it too could have left a negative size.
    wp.cx = std::max(0, wp.cx);
    wp.cy = std::max(0, wp.cy);
    RECT old = hwnd->rect;
    RECT nr{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
    bool moved = nr.left != old.left || nr.top != old.top;
    bool sized = (nr.right - nr.left) != (old.right - old.left) || (nr.bottom - nr.top) != (old.bottom - old.top);
    if (!(flags & SWP_NOZORDER) && !(hwnd->style & WS_CHILD)) {
        if (after == HWND_TOPMOST) hwnd->exstyle |= WS_EX_TOPMOST;
        hwnd->z = next_z++;
    }
    if (moved || sized) {
        hwnd->rect = nr;
        if (is_child_style(hwnd) && hwnd->parent) {
            // old is the place the child has left, in the parent's client coordinates; what lay
            // beneath it has to be painted again.
            pl_invalidate_rect(hwnd->parent, &old, TRUE);
        }
        compute_nonclient(hwnd);
        pl_qt_sync_geometry(hwnd);
        int cw, ch;
        client_size_from_rect(hwnd, &cw, &ch);
        // Told not to send WM_SIZE, so that WM_WINDOWPOSCHANGED can go first, followed by WM_SIZE
        // and WM_MOVE.
        pl_window_resized(hwnd, cw, ch, false);
        if (!pl_alive(hwnd)) return 0;
        pl_send_message(hwnd, WM_WINDOWPOSCHANGED, 0, (LPARAM)&wp);
        if (sized && pl_alive(hwnd))
            pl_send_message(hwnd, WM_SIZE, hwnd->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                            MAKELPARAM(hwnd->cw, hwnd->ch));
        if (moved && pl_alive(hwnd)) {
            POINT org = is_child_style(hwnd) ? POINT{hwnd->rect.left + hwnd->nc_left, hwnd->rect.top + hwnd->nc_top}
                                            : pl_client_origin(hwnd);
            pl_send_message(hwnd, WM_MOVE, 0, MAKELPARAM(org.x, org.y));
        }
        if (!pl_alive(hwnd)) return 0;
        // A resize has marked what it needs in pl_window_resized; a plain move marks nothing
        // there, so the whole client is marked here.
        if (!(flags & SWP_NOREDRAW) && moved && !sized) pl_invalidate_rect(hwnd, nullptr, TRUE);
    }
    if (flags & SWP_SHOWWINDOW) pl_show_window(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) pl_show_window(hwnd, SW_HIDE);
    return 1;
}

// For when bars or borders have changed but rect has not: the outer size stays and the client area
// gives or takes the room. If the client size comes out the same, no WM_SIZE is sent.
void pl_window_frame_changed(HWND w)
{
    if (!pl_alive(w)) return;
    compute_nonclient(w);
    pl_qt_sync_geometry(w);
    int cw, ch;
    client_size_from_rect(w, &cw, &ch);
    if (cw == w->cw && ch == w->ch) return;
    pl_window_resized(w, cw, ch, false);
    if (pl_alive(w)) pl_send_message(w, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELPARAM(w->cw, w->ch));
}

// New client size: the back-store keeps its picture, new area gets the class
// background; with the redraw class styles the whole client is invalid.
void pl_window_resized(HWND w, int cw, int ch, bool send)
{
    if (!pl_alive(w)) return;
    compute_nonclient(w);
    if (cw == w->cw && ch == w->ch) return;
    // One colour over the old size and the class background beyond it: a
    // picture from now on.
    if (w->back.isNull() && w->plain_set && (cw > w->cw || ch > w->ch)) pl_backstore(w);
    // Until here cw and ch hold the old size, which is also the size any picture made on the line
    // above was given.
    int ow = w->cw, oh = w->ch;
    w->cw = cw;
    w->ch = ch;
    // A back-store not made yet holds nothing to keep: it is made at the
    // size it is first needed at.
    if (!w->back.isNull()) {
        // The swap leaves back null, which makes pl_backstore build a picture of the new size with
        // its background. The common part is then copied over: from 200 by 100 to 150 by 120 that
        // is 100 rows of 150 pixels, at 4 bytes each.
        pl_release_image(&w->back);
        QImage old;
        old.swap(w->back);
        QImage &back = pl_backstore(w);
        for (int y = 0; y < std::min(oh, ch); ++y)
            std::memcpy(back.scanLine(y), old.constScanLine(y), (size_t)std::min(ow, cw) * 4);
    }
    UINT cs = w->cls->wc.style;
    // These class styles are for content that depends on the size, such as something centred,
    // where the kept picture would be wrong.
    if ((cs & CS_HREDRAW && cw != ow) || (cs & CS_VREDRAW && ch != oh)) {
        pl_invalidate_rect(w, nullptr, TRUE);
    } else {
        // Only what was added becomes invalid: growing from 200 by 100 to 250 by 100 marks the 50
        // columns from x 200. Older invalid parts are kept but cut to the new size.
        QRegion nr = QRegion(0, 0, cw, ch) - QRegion(0, 0, ow, oh);
        w->invalid = (w->invalid + nr) & QRegion(0, 0, cw, ch);
        if (!nr.isEmpty()) w->erase = true;
    }
    pl_qt_update(w, QRect(0, 0, cw, ch));
    if (send) {
        pl_send_message(w, WM_SIZE, w->minimized ? SIZE_MINIMIZED : w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                        MAKELPARAM(cw, ch));
    }
}

int pl_move_window(HWND hwnd, int x, int y, int w, int h, BOOL repaint)
{
    return pl_set_window_pos(hwnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// In screen coordinates for children too, although their rect is stored relative to the parent.
int pl_get_window_rect(HWND hwnd, RECT *r)
{
    if (!r) return 0;
    if (hwnd == &desktop_record) {
        *r = RECT{0, 0, pl_get_system_metrics(SM_CXSCREEN), pl_get_system_metrics(SM_CYSCREEN)};
        return 1;
    }
    if (!pl_alive(hwnd)) return 0;
    if (is_child_style(hwnd)) {
        POINT o = pl_client_origin(hwnd->parent);
        *r = hwnd->rect;
        pl_offset_rect(r, o.x, o.y);
    } else
        *r = hwnd->rect;
    return 1;
}

int pl_get_client_rect(HWND hwnd, RECT *r)
{
    if (!r) return 0;
    if (hwnd == &desktop_record) return pl_get_window_rect(hwnd, r);
    if (!pl_alive(hwnd)) return 0;
    *r = RECT{0, 0, hwnd->cw, hwnd->ch};
    return 1;
}

namespace {
// Moves pt by the client origin of hwnd: sign 1 onto the screen, -1 back.
int move_by_origin(HWND hwnd, POINT *pt, int sign)
{
    if (!pt) return 0;
    if (hwnd == &desktop_record) return 1;
    if (!pl_alive(hwnd)) return 0;
    POINT o = pl_client_origin(hwnd);
    pt->x += sign * o.x;
    pt->y += sign * o.y;
    return 1;
}
}  // namespace

int pl_client_to_screen(HWND hwnd, POINT *pt) { return move_by_origin(hwnd, pt, 1); }

int pl_screen_to_client(HWND hwnd, POINT *pt) { return move_by_origin(hwnd, pt, -1); }

// Turns points from one client area's coordinates to another's; a null or dead window stands for
// the screen. With origins (104,80) and (0,0), the point (10,10) becomes (114,90). The return
// value packs the shift, x in the low word.
int pl_map_window_points(HWND from, HWND to, POINT *pts, int count)
{
    POINT a = from && pl_alive(from) ? pl_client_origin(from) : POINT{0, 0};
    POINT b = to && pl_alive(to) ? pl_client_origin(to) : POINT{0, 0};
    for (int i = 0; i < count; ++i) {
        pts[i].x += a.x - b.x;
        pts[i].y += a.y - b.y;
    }
    return MAKELONG(a.x - b.x, a.y - b.y);
}

int pl_window_rect_in(HWND hwnd, HWND in, RECT *r)
{
    if (!pl_get_window_rect(hwnd, r)) return 0;
    // Reads the RECT as two points, left-top and right-bottom, which works because its four fields
    // lie in that order.
    pl_map_window_points(nullptr, in, (POINT *)r, 2);
    return 1;
}

namespace {
HWND deepest_at(HWND w, POINT screen)
{
    // From the back, because the child added last counts as topmost. Hidden children let the point
    // through to those below.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        HWND c = *it;
        if (!c->alive || !c->visible) continue;
        RECT r;
        pl_get_window_rect(c, &r);
        // A disabled child stops the search and the point goes to its parent, not to a sibling
        // beneath it.
        if (pl_pt_in_rect(&r, screen)) return c->enabled ? deepest_at(c, screen) : w;
    }
    return w;
}
}  // namespace

HWND pl_window_from_point(POINT pt)
{
    HWND best = nullptr;
    for (HWND w : pl_all_windows()) {
        if (!w->alive || is_child_style(w) || !w->visible || w->minimized) continue;
        RECT r = w->rect;
        if (!pl_pt_in_rect(&r, pt)) continue;
        // The list is in order of creation, so the topmost window has to be found by z.
        if (!best || w->z > best->z) best = w;
    }
    return best ? deepest_at(best, pt) : nullptr;
}

// pt is in parent's client coordinates. Only direct children are looked at, hidden and disabled
// ones included; a point that hits none gives the parent, one outside the client area null.
HWND pl_child_window_from_point(HWND parent, POINT pt)
{
    if (!pl_alive(parent)) return nullptr;
    if (pt.x < 0 || pt.y < 0 || pt.x >= parent->cw || pt.y >= parent->ch) return nullptr;
    for (auto it = parent->children.rbegin(); it != parent->children.rend(); ++it) {
        HWND c = *it;
        if (c->alive && pl_pt_in_rect(&c->rect, pt)) return c;
    }
    return parent;
}

// ---- visibility, state ----

int pl_show_window(HWND hwnd, int cmd)
{
    // Returns whether the window was visible before, not whether the call worked.
    if (!pl_alive(hwnd)) return 0;
    bool was = hwnd->visible;
    // Everything but SW_HIDE shows, minimising included: a minimised window keeps visible set.
    bool show = cmd != SW_HIDE;
    bool activate = !(cmd == SW_SHOWNOACTIVATE || cmd == SW_SHOWNA || cmd == SW_SHOWMINNOACTIVE || cmd == SW_HIDE ||
                      (hwnd->style & WS_CHILD) || (hwnd->exstyle & WS_EX_NOACTIVATE));
    if (show != was) pl_send_message(hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
    if (!pl_alive(hwnd)) return 0;
    hwnd->visible = show;
    if (cmd == SW_MAXIMIZE) {
        hwnd->maximized = true;
        hwnd->minimized = false;
    } else if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE) {
        hwnd->minimized = true;
    } else if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) {
        hwnd->maximized = hwnd->minimized = false;
    }
    // A top-level comes to the top when activated or newly shown.
    if (show && !(hwnd->style & WS_CHILD) && (activate || !was)) hwnd->z = next_z++;
    pl_qt_sync_visible(hwnd, activate);
    if (show && !was) pl_invalidate_rect(hwnd, nullptr, TRUE);
    if (!show && was) {
        if (is_child_style(hwnd) && hwnd->parent) pl_invalidate_rect(hwnd->parent, &hwnd->rect, TRUE);
        if (focus_wnd && (focus_wnd == hwnd || pl_is_child(hwnd, focus_wnd))) {
            focus_wnd = nullptr;
        }
        if (active_wnd == hwnd) {
            // Cleared ahead of the message, so activating the owner below finds no previous active
            // window and doesn't send a second WA_INACTIVE.
            active_wnd = nullptr;
            pl_send_message(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
            if (pl_alive(hwnd->owner) && hwnd->owner->visible) pl_set_active_window(hwnd->owner);
        }
    }
    if (show && activate && pl_alive(hwnd)) pl_set_active_window(hwnd);
    return was ? 1 : 0;
}

int pl_is_window_visible(HWND hwnd) { return pl_alive(hwnd) && visible_chain(hwnd) ? 1 : 0; }
int pl_is_zoomed(HWND hwnd) { return pl_alive(hwnd) && hwnd->maximized ? 1 : 0; }
int pl_is_iconic(HWND hwnd) { return pl_alive(hwnd) && hwnd->minimized ? 1 : 0; }

// Returns 1 if the window was disabled before. WM_ENABLE goes out only on a real change, and
// disabling takes away focus and mouse capture from the window and everything inside it.
int pl_enable_window(HWND hwnd, BOOL enable)
{
    if (!pl_alive(hwnd)) return 0;
    bool was_disabled = !hwnd->enabled;
    if (hwnd->enabled != (enable != 0)) {
        hwnd->enabled = enable != 0;
        if (!enable) {
            if (focus_wnd && (focus_wnd == hwnd || pl_is_child(hwnd, focus_wnd))) focus_wnd = nullptr;
            // a disabled window (or one inside it) holds the mouse no longer
            if (capture_wnd && (capture_wnd == hwnd || pl_is_child(hwnd, capture_wnd))) pl_release_capture();
        }
        pl_send_message(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    }
    return was_disabled ? 1 : 0;
}

int pl_is_window_enabled(HWND hwnd) { return pl_alive(hwnd) && hwnd->enabled ? 1 : 0; }

HWND pl_get_parent(HWND hwnd)
{
    if (!pl_alive(hwnd)) return nullptr;
    return is_child_style(hwnd) ? hwnd->parent : hwnd->owner;
}

HWND pl_get_owner(HWND hwnd) { return pl_alive(hwnd) ? hwnd->owner : nullptr; }

// For children only; returns the old parent, or null when refused. rect keeps its numbers and now
// counts from the new parent's client area, and the window ends up topmost among its new siblings.
HWND pl_set_parent(HWND hwnd, HWND parent)
{
    if (!pl_alive(hwnd) || !is_child_style(hwnd) || !pl_alive(parent)) return nullptr;
    HWND old = hwnd->parent;
    auto &v = old->children;
    v.erase(std::remove(v.begin(), v.end(), hwnd), v.end());
    hwnd->parent = parent;
    parent->children.push_back(hwnd);
    // The Qt side is made afresh, after the parent link has changed, then given its place and
    // visibility again.
    pl_qt_destroy(hwnd);
    pl_qt_create(hwnd);
    pl_qt_sync_geometry(hwnd);
    pl_qt_sync_visible(hwnd, false);
    return old;
}

HWND pl_get_desktop_window(void) { return &desktop_record; }

// True at any depth below parent, but not for parent itself. Owned windows are not children.
int pl_is_child(HWND parent, HWND hwnd)
{
    if (!pl_alive(hwnd)) return 0;
    for (HWND w = hwnd; w && is_child_style(w); w = w->parent)
        if (w->parent == parent) return 1;
    return 0;
}

// Returns the full number even when it exceeds max: with 5 children and room for 3, three are
// stored and 5 returned. A null out just counts.
int pl_get_children(HWND hwnd, HWND *out, int max)
{
    if (!pl_alive(hwnd)) return 0;
    int n = 0;
    for (HWND c : hwnd->children) {
        if (!c->alive) continue;
        if (out && n < max) out[n] = c;
        ++n;
    }
    return n;
}

HWND pl_get_dlg_item(HWND parent, int id)
{
    if (!pl_alive(parent)) return nullptr;
    for (HWND c : parent->children)
        if (c->alive && c->id == id) return c;
    return nullptr;
}

int pl_get_dlg_ctrl_id(HWND hwnd) { return pl_alive(hwnd) ? (int)hwnd->id : 0; }

// Goes through WM_SETTEXT, so a window procedure with its own idea of text can act on it; the same
// holds for the two getters below.
int pl_set_window_text(HWND hwnd, const char *text)
{
    if (!pl_alive(hwnd)) return 0;
    return (int)pl_send_message(hwnd, WM_SETTEXT, 0, (LPARAM)(text ? text : ""));
}

int pl_get_window_text(HWND hwnd, char *buf, int max)
{
    if (!buf || max <= 0) return 0;
    // Leaves an empty string behind when the window is dead or doesn't answer.
    buf[0] = 0;
    if (!pl_alive(hwnd)) return 0;
    return (int)pl_send_message(hwnd, WM_GETTEXT, (WPARAM)max, (LPARAM)buf);
}

int pl_get_window_text_length(HWND hwnd)
{
    return pl_alive(hwnd) ? (int)pl_send_message(hwnd, WM_GETTEXTLENGTH, 0, 0) : 0;
}

// ---- focus, activation, capture ----

HWND pl_set_focus(HWND hwnd)
{
    HWND old = pl_alive(focus_wnd) ? focus_wnd : nullptr;
    if (hwnd && !pl_alive(hwnd)) return nullptr;
    if (hwnd && !pl_is_window_enabled(hwnd)) return nullptr;
    if (hwnd == old) return old;
    if (hwnd) {
        HWND top = pl_top_level(hwnd);
        // The focus can't be in a window that isn't active. Activation sends WM_ACTIVATE, whose
        // default handling may itself call this function, so by the next line hwnd can already
        // have the focus.
        if (top != active_wnd) pl_set_active_window(top);
        if (focus_wnd == hwnd) return old;
    }
    // Set before the messages, so a handler asking pl_get_focus gets the new window. If the
    // WM_KILLFOCUS handler moves the focus elsewhere, the check below holds back the WM_SETFOCUS
    // that no longer applies.
    focus_wnd = hwnd;
    if (old) pl_send_message(old, WM_KILLFOCUS, (WPARAM)hwnd, 0);
    if (hwnd && pl_alive(hwnd) && focus_wnd == hwnd) pl_send_message(hwnd, WM_SETFOCUS, (WPARAM)old, 0);
    return old;
}

HWND pl_get_focus(void) { return pl_alive(focus_wnd) ? focus_wnd : nullptr; }
HWND pl_get_active_window(void) { return pl_alive(active_wnd) ? active_wnd : nullptr; }

// Works on the top-level window of hwnd and returns the one active before. The new window is
// raised and told only if the old one's handler has neither destroyed it nor activated another.
HWND pl_set_active_window(HWND hwnd)
{
    HWND old = pl_get_active_window();
    if (hwnd) hwnd = pl_top_level(hwnd);
    if (hwnd && !pl_alive(hwnd)) return nullptr;
    if (hwnd == old) return old;
    active_wnd = hwnd;
    if (old) pl_send_message(old, WM_ACTIVATE, WA_INACTIVE, (LPARAM)hwnd);
    if (hwnd && pl_alive(hwnd) && active_wnd == hwnd) {
        hwnd->z = next_z++;
        pl_qt_activate(hwnd);
        pl_send_message(hwnd, WM_ACTIVATE, WA_ACTIVE, (LPARAM)old);
    }
    return old;
}

// The second test covers the first activation, where there was no previous window and the call
// returns null although it worked.
int pl_set_foreground_window(HWND hwnd) { return pl_set_active_window(hwnd) || pl_get_active_window() == hwnd; }

HWND pl_set_capture(HWND hwnd)
{
    HWND old = pl_get_capture();
    if (!pl_alive(hwnd)) return old;
    if (old == hwnd) return old;
    if (old) {
        pl_qt_set_capture(old, false);
        // Cleared before the old holder hears of its loss, so pl_get_capture answers null inside
        // that handler.
        capture_wnd = nullptr;
        pl_send_message(old, WM_CAPTURECHANGED, 0, (LPARAM)hwnd);
    }
    capture_wnd = hwnd;
    pl_qt_set_capture(hwnd, true);
    return old;
}

int pl_release_capture(void)
{
    HWND old = pl_get_capture();
    capture_wnd = nullptr;
    if (old) {
        pl_qt_set_capture(old, false);
        pl_send_message(old, WM_CAPTURECHANGED, 0, 0);
    }
    return 1;
}

HWND pl_get_capture(void) { return pl_alive(capture_wnd) ? capture_wnd : nullptr; }

// ---- painting ----

QImage &pl_backstore(HWND w)
{
    // The picture is made when first needed, at the client size of that moment. Callers get a
    // reference to the window's own image, not a copy.
    if (w->back.isNull()) {
        // A plain background in one pass over the new picture.
        QRgb plain;
        // Asked while back is still null, as pl_backstore_plain answers false once there is a
        // picture.
        bool is_plain = pl_backstore_plain(w, &plain);
        // At least one pixel each way: a QImage of zero size is null, and the window would seem to
        // have no picture for ever.
        w->back = QImage(std::max(1, w->cw), std::max(1, w->ch), QImage::Format_RGB32);
        if (is_plain) {
            w->back.fill(plain);
        } else {
            w->back.fill(Qt::white);
            fill_background(w, QRect(0, 0, w->cw, w->ch));
        }
        pl_release_image(&w->back);
        // The colour is in the picture now, which from here on is the only record of the contents.
        w->plain_set = false;
        backstores_made++;
    }
    return w->back;
}

int pl_backstores_made() { return backstores_made; }

// Tells whether the window, still without a picture, is one solid colour: the one last filled in,
// else that of the class brush, else white. On false, color is left unset.
bool pl_backstore_plain(HWND w, QRgb *color)
{
    if (!w->back.isNull()) return false;
    if (w->plain_set) {
        *color = w->plain;
        return true;
    }
    HBRUSH br = w->cls ? w->cls->wc.hbrBackground : nullptr;
    if (!br) br = (HBRUSH)pl_get_stock_object(WHITE_BRUSH);
    if (br->type != OBJ_BRUSH || br->brush_style != BS_SOLID) return false;
    *color = qRgb(GetRValue(br->color), GetGValue(br->color), GetBValue(br->color));
    return true;
}

// A device context that puts off making the picture until something other than a plain fill is
// drawn. If there is a picture already, it is an ordinary one.
HDC pl_dc_for_unmade(HWND w)
{
    HDC dc = pl_dc_for_image(&w->back);
    if (!w->back.isNull()) return dc;
    dc->unmade = w;
    // the size and resolution of the image it will be
    static const QImage like(1, 1, QImage::Format_RGB32);
    // Size and resolution for code that measures before it draws. Millimetres come from dots per
    // metre: 756 pixels at 3780 dots per metre are 200 mm.
    dc->stand_in = std::make_unique<METRICS>();
    METRICS &m = *dc->stand_in;
    m.w = std::max(1, w->cw);
    m.h = std::max(1, w->ch);
    m.font_dpi = like.logicalDpiY();
    m.mm_w = qRound(m.w * 1000.0 / like.dotsPerMeterX());
    m.mm_h = qRound(m.h * 1000.0 / like.dotsPerMeterY());
    dc->device = dc->stand_in.get();
    dc_recompute_bounds(dc);
    return dc;
}

bool dc_make_surface(HDC dc)
{
    HWND w = dc->unmade;
    if (!pl_alive(w)) return false;
    dc->unmade = nullptr;
    dc->image = &pl_backstore(w);
    dc->device = dc->image;
    dc->stand_in.reset();
    dc_recompute_bounds(dc);
    return true;
}

// Takes a fill that covers the whole client area in one solid colour by just noting the colour.
// True means it is done without a picture; on false nothing has changed and the caller has to
// paint. In a client area of 300 by 200, a fill 199 high is refused.
bool dc_fill_unmade(HDC dc, const RECT &r, HGDIOBJ brush)
{
    HWND w = dc->unmade;
    if (!pl_alive(w) || !w->back.isNull() || brush->brush_style != BS_SOLID) return false;
    const RECT &b = dc->bounds;
    int cw = std::max(1, w->cw), ch = std::max(1, w->ch);
    // The clip has to let the whole area through as well, or part of the old contents would have
    // to stay.
    if (b.left > 0 || b.top > 0 || b.right < cw || b.bottom < ch) return false;
    if (r.left > 0 || r.top > 0 || r.right < cw || r.bottom < ch) return false;
    w->plain = dc_argb(dc, brush->color);
    w->plain_set = true;
    return true;
}

// Makes the picture at once, unlike pl_begin_paint. Each call is paired with pl_release_dc, which
// keeps open_dcs in balance.
HDC pl_get_dc(HWND hwnd)
{
    if (!pl_alive(hwnd)) return nullptr;
    hwnd->open_dcs++;
    return pl_dc_for_image(&pl_backstore(hwnd));
}

int pl_release_dc(HWND hwnd, HDC hdc)
{
    if (!hdc) return 0;
    pl_delete_dc(hdc);
    if (!pl_alive(hwnd)) return 1;
    if (hwnd->open_dcs > 0) hwnd->open_dcs--;
    // What was drawn isn't tracked, so the whole client area is brought to the screen.
    pl_qt_update(hwnd, QRect(0, 0, hwnd->cw, hwnd->ch));
    return 1;
}

HDC pl_begin_paint(HWND hwnd, PAINTSTRUCT *ps)
{
    if (!pl_alive(hwnd) || !ps) return nullptr;
    QRect br = hwnd->invalid.boundingRect();
    ps->rcPaint = RECT{br.left(), br.top(), br.left() + br.width(), br.top() + br.height()};
    hwnd->painting = true;
    bool erase = hwnd->erase;
    // Emptied before any drawing, so that what a handler invalidates while painting stays marked
    // for the next round.
    hwnd->invalid = QRegion();
    hwnd->erase = false;
    ps->hdc = pl_dc_for_unmade(hwnd);
    // Painting reaches only what was invalid.
    pl_select_clip_rect(ps->hdc, &ps->rcPaint);
    hwnd->open_dcs++;
    ps->fErase = TRUE;
    // A nonzero answer means the background is done, and fErase becomes FALSE. The clip is set by
    // then, so erasing keeps to the invalid part too.
    if (erase) ps->fErase = pl_send_message(hwnd, WM_ERASEBKGND, (WPARAM)ps->hdc, 0) ? FALSE : TRUE;
    return ps->hdc;
}

int pl_end_paint(HWND hwnd, const PAINTSTRUCT *ps)
{
    if (!ps || !ps->hdc) return 0;
    pl_delete_dc(ps->hdc);
    // The window may have been destroyed during its own painting; the context is freed all the
    // same.
    if (!pl_alive(hwnd)) return 1;
    if (hwnd->open_dcs > 0) hwnd->open_dcs--;
    const RECT &r = ps->rcPaint;
    pl_qt_update(hwnd, QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    return 1;
}

int pl_invalidate_rect(HWND hwnd, const RECT *r, BOOL erase)
{
    // Null means every live top-level window. Children are not marked along with them.
    if (!hwnd) {
        for (HWND w : pl_all_windows())
            if (w->alive && !is_child_style(w)) pl_invalidate_rect(w, nullptr, erase);
        return 1;
    }
    if (!pl_alive(hwnd)) return 0;
    QRect area = r ? QRect(r->left, r->top, r->right - r->left, r->bottom - r->top) : QRect(0, 0, hwnd->cw, hwnd->ch);
    area &= QRect(0, 0, hwnd->cw, hwnd->ch);
    // Nothing of the rectangle inside the client area, or a client area of size 0, is no error:
    // there is just nothing to mark.
    if (area.isEmpty()) return 1;
    hwnd->invalid += area;
    // Stays set once asked for: a later call without erase doesn't take it back.
    if (erase) hwnd->erase = true;
    return 1;
}

int pl_validate_rect(HWND hwnd, const RECT *r)
{
    if (!pl_alive(hwnd)) return 0;
    if (!r) {
        hwnd->invalid = QRegion();
        hwnd->erase = false;
    } else {
        hwnd->invalid -= QRect(r->left, r->top, r->right - r->left, r->bottom - r->top);
        // The erase mark goes with the last invalid part; while some is left, it still has to be
        // erased.
        if (hwnd->invalid.isEmpty()) hwnd->erase = false;
    }
    return 1;
}

int pl_get_update_rect(HWND hwnd, RECT *r, BOOL)
{
    if (!pl_alive(hwnd)) return 0;
    QRect b = hwnd->invalid.boundingRect();
    if (r) *r = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return hwnd->invalid.isEmpty() ? 0 : 1;
}

int pl_update_window(HWND hwnd)
{
    if (!pl_alive(hwnd)) return 0;
    if (!hwnd->invalid.isEmpty() && visible_chain(hwnd)) {
        // pl_begin_paint sets this flag, so after the message it shows whether the handler really
        // painted. If not, the region is cleared here, or the window would be due for painting
        // again and again.
        hwnd->painting = false;
        pl_send_message(hwnd, WM_PAINT, 0, 0);
        if (pl_alive(hwnd) && !hwnd->painting) pl_validate_rect(hwnd, nullptr);
    }
    return 1;
}

int pl_redraw_window(HWND hwnd, const RECT *r, UINT flags)
{
    if (!pl_alive(hwnd)) return 0;
    // r applies to hwnd alone; the children below are passed null and marked whole. With
    // RDW_UPDATENOW they also paint before their parent does, as each call finishes its own
    // update.
    if (flags & RDW_INVALIDATE) pl_invalidate_rect(hwnd, r, (flags & RDW_ERASE) ? TRUE : FALSE);
    if (flags & RDW_ALLCHILDREN)
        for (HWND c : std::vector<HWND>(hwnd->children))
            if (pl_alive(c)) pl_redraw_window(c, nullptr, flags);
    if (flags & RDW_UPDATENOW) pl_update_window(hwnd);
    return 1;
}

// ---- system ----

int pl_get_system_metrics(int index)
{
    pl_ensure_app();
    QRect g(0, 0, 800, 600);
    // The full screen, panels included, while pl_get_work_area gives the part without them.
    if (QGuiApplication::primaryScreen()) g = QGuiApplication::primaryScreen()->geometry();
    switch (index) {
    case SM_CXSCREEN: return g.width();
    case SM_CYSCREEN: return g.height();
    case SM_CXVSCROLL: return 17;
    case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CYMENU: return 20;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
    }
}

int pl_get_work_area(RECT *r)
{
    if (!r) return 0;
    pl_ensure_app();
    QRect g(0, 0, 800, 600);
    if (QGuiApplication::primaryScreen()) g = QGuiApplication::primaryScreen()->availableGeometry();
    *r = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    return 1;
}

int pl_set_rect(RECT *r, int l, int t, int rr, int b)
{
    if (!r) return 0;
    *r = RECT{l, t, rr, b};
    return 1;
}

// Right and bottom are outside, so two rectangles that touch never share a point: x 10 belongs to
// the one from 10 to 20, not to the one from 0 to 10.
int pl_pt_in_rect(const RECT *r, POINT pt)
{
    return r && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}

int pl_is_rect_empty(const RECT *r) { return !r || r->right <= r->left || r->bottom <= r->top; }

// Worked out in a local first, so out may be the same as a or b. (0,0,10,10) and (5,5,20,20) give
// (5,5,10,10); without overlap out is all zeros and the result 0.
int pl_intersect_rect(RECT *out, const RECT *a, const RECT *b)
{
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (pl_is_rect_empty(&r)) r = RECT{0, 0, 0, 0};
    *out = r;
    return !pl_is_rect_empty(&r);
}

// An empty rectangle adds nothing, wherever it lies; otherwise an empty one at (0,0) would stretch
// the result to that corner.
int pl_union_rect(RECT *out, const RECT *a, const RECT *b)
{
    if (pl_is_rect_empty(a)) *out = *b;
    else if (pl_is_rect_empty(b)) *out = *a;
    else
        *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                    std::max(a->bottom, b->bottom)};
    return !pl_is_rect_empty(out);
}

int pl_offset_rect(RECT *r, int dx, int dy)
{
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return 1;
}

// Negative values shrink, with no stop at zero: 10 wide with dx -6 ends with left 6 and right 4 if
// it began at 0, which pl_is_rect_empty reports as empty.
int pl_inflate_rect(RECT *r, int dx, int dy)
{
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return 1;
}
