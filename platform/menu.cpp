// Menus: records of items, built from the resource tables or at run time,
// shown through Qt menus rebuilt from the records whenever they open.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/handlemem.h"
#include "platform/restable.h"
#include "platform/testdrv.h"
#include "platform/window_qt.h"

// A non-null sub is what marks an item as a pop-up in the searches and the Qt code; such an item
// has id 0 and is addressed by position.
struct pl_menu_item {
    UINT id;
    UINT flags;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
    std::string text;
    // Destroyed along with the menu that holds it, unless pl_remove_menu takes the item out first.
    HMENU sub;
};

struct pl_menu {
    // Cleared at the start of pl_destroy_menu, while the record can still be read, so menu_ok
    // refuses a menu that is being torn down.
    bool alive = true;
    // Set for loaded menus and those from pl_create_menu. Only pop-ups directly under such a menu
    // send WM_INITMENU on opening and the closing WM_MENUSELECT.
    bool bar = false;
    std::vector<pl_menu_item> items;
    HWND owner = nullptr;
};

namespace {
// The order matters: a deleted record's page cannot be read, so alive may be looked at only once
// the handle is known to be live. Null counts as dead.
bool menu_ok(HMENU m) { return pl_handle_live(m) && m->alive; }

// The handle's page is raw memory, so the record is constructed in place; pl_destroy_menu runs the
// destructor by hand before giving the page back.
HMENU new_menu(bool bar)
{
    void *rec = pl_handle_new(sizeof(pl_menu));
    if (!rec) return nullptr;
    HMENU m = new (rec) pl_menu;
    m->bar = bar;
    return m;
}

int bars_built = 0;

// A change to a window's bar itself: the bar is rebuilt at the next pump.
// A pop-up's items are read each time it opens, so changes there need no
// rebuild.
void changed(HMENU m)
{
    for (HWND w : pl_all_windows())
        if (w->alive && w->menu == m && w->bar) w->bar_dirty = true;
}

// The menu holding the item and its position; by command the search goes
// into pop-ups, as the program expects.
HMENU locate(HMENU m, UINT item, UINT flags, int *pos)
{
    if (!menu_ok(m)) return nullptr;
    if (flags & MF_BYPOSITION) {
        // The signed test turns away (UINT)-1 and the like; pl_insert_menu handles "at the end"
        // itself before coming here.
        if ((int)item < 0 || item >= m->items.size()) return nullptr;
        *pos = (int)item;
        return m;
    }
    // The menu returned may be a pop-up below m, and *pos counts within that one, so callers must
    // work on the result and not on m.
    return pl_menu_find_command(m, item, pos);
}

void build_from(HMENU m, const std::vector<PL_RES_MENUITEM> &items)
{
    for (auto &it : items) {
        switch (it.kind) {
        case PL_RES_MENUITEM::SEPARATOR: m->items.push_back({0, MF_SEPARATOR, "", nullptr}); break;
        case PL_RES_MENUITEM::ITEM: m->items.push_back({it.id, it.flags, it.text, nullptr}); break;
        case PL_RES_MENUITEM::POPUP: {
            HMENU sub = new_menu(false);
            // Without a record for the sub-menu the whole pop-up is left out, and the items after
            // it move up one position.
            if (!sub) break;
            build_from(sub, it.items);
            m->items.push_back({0, MF_POPUP | it.flags, it.text, sub});
            break;
        }
        }
    }
}

// Overwrites the whole item, state included: a flag not passed again is lost. With MF_POPUP, id
// carries the sub-menu's handle instead of a command.
void set_item(pl_menu_item &it, UINT flags, uintptr_t id, const char *text)
{
    // Drops MF_BYPOSITION and other bits that say how to find the item, since callers pass them in
    // the same word.
    it.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
    if (flags & MF_POPUP) {
        it.sub = (HMENU)id;
        it.id = 0;
    } else {
        it.sub = nullptr;
        it.id = (UINT)id;
    }
    it.text = (flags & MF_SEPARATOR) || !text ? "" : text;
}

// Takes an item out of its menu; removing keeps its submenu for the caller,
// deleting destroys it.
int take_item(HMENU m, UINT item, UINT flags, bool destroy_sub)
{
    int pos;
    HMENU where = locate(m, item, flags, &pos);
    if (!where) return 0;
    // Read before the erase, which destroys the item.
    HMENU sub = where->items[(size_t)pos].sub;
    where->items.erase(where->items.begin() + pos);
    if (destroy_sub && sub) pl_destroy_menu(sub);
    changed(where);
    return 1;
}

// Sets the item's state bits under mask from flags; the bits they were, or
// -1 when there is no such item.
int set_state(HMENU m, UINT item, UINT flags, UINT mask)
{
    int pos;
    HMENU where = locate(m, item, flags, &pos);
    if (!where) return -1;
    pl_menu_item &it = where->items[(size_t)pos];
    int old = (int)(it.flags & mask);
    // Bits outside the mask stay. Enabling a checked, grayed item with flags 0 clears MF_GRAYED,
    // keeps MF_CHECKED and returns MF_GRAYED.
    it.flags = (it.flags & ~mask) | (flags & mask);
    changed(where);
    return old;
}

// The low word is the position for a pop-up and the command id for a plain item: a pop-up at
// position 2 gives 2, a command 100 gives 100. pos must be valid in m.
WPARAM select_wparam(HMENU m, int pos)
{
    const pl_menu_item &it = m->items[(size_t)pos];
    UINT f = it.flags | MF_HILITE;
    return MAKEWPARAM(it.sub ? (UINT)pos : it.id, f);
}

// ---- test driver: popup answers ----
std::vector<int> popup_answers;
// One td_menu_tree dump for each pop-up tracked in driver mode, until td_popup_clear.
std::vector<std::string> popup_log;
}  // namespace

// Searches depth first in item order, so with a duplicate id the earliest item wins, even one
// inside a pop-up. If the first item is a pop-up holding commands 10 and 11, looking for 11
// returns that pop-up with *pos 1. Pop-ups themselves do not match, nor do separators, which would
// otherwise answer to id 0.
HMENU pl_menu_find_command(HMENU m, UINT id, int *pos)
{
    if (!menu_ok(m)) return nullptr;
    for (size_t i = 0; i < m->items.size(); ++i) {
        auto &it = m->items[i];
        if (it.sub) {
            int p;
            HMENU r = pl_menu_find_command(it.sub, id, &p);
            if (r) {
                if (pos) *pos = p;
                return r;
            }
        } else if (!(it.flags & MF_SEPARATOR) && it.id == id) {
            if (pos) *pos = (int)i;
            return m;
        }
    }
    return nullptr;
}

void pl_menu_set_owner(HMENU m, HWND owner)
{
    if (menu_ok(m)) m->owner = owner;
}

int pl_menu_item_flags(HMENU m, int pos)
{
    if (!menu_ok(m) || pos < 0 || (size_t)pos >= m->items.size()) return -1;
    return (int)m->items[(size_t)pos].flags;
}

HMENU pl_load_menu(const char *name)
{
    const std::vector<PL_RES_MENUITEM> *items = pl_res_menu(name);
    if (!items) return nullptr;
    HMENU m = new_menu(true);
    if (m) build_from(m, *items);
    return m;
}

HMENU pl_create_menu(void) { return new_menu(true); }
HMENU pl_create_popup_menu(void) { return new_menu(false); }

int pl_destroy_menu(HMENU m)
{
    if (!menu_ok(m)) return 0;
    // Marked dead before the sub-menus are destroyed, so a menu reached again from below is
    // refused instead of destroyed twice.
    m->alive = false;
    for (auto &it : m->items)
        if (it.sub) pl_destroy_menu(it.sub);
    // Windows still showing this menu let go of it before the record disappears; the dirty flag
    // has their bar rebuilt later, then empty.
    for (HWND w : pl_all_windows())
        if (w->alive && w->menu == m) {
            w->menu = nullptr;
            w->bar_dirty = true;
        }
    // Frees the item vector and its strings. It has to run before pl_handle_delete, after which
    // the page can no longer be touched.
    m->~pl_menu();
    pl_handle_delete(m);
    return 1;
}

HMENU pl_get_menu(HWND hwnd) { return pl_alive(hwnd) && !(hwnd->style & WS_CHILD) ? hwnd->menu : nullptr; }

// Null takes the menu away. The previous menu is not destroyed and stays the caller's to free.
// Fails for child windows and dead menus.
int pl_set_menu(HWND hwnd, HMENU menu)
{
    if (!pl_alive(hwnd) || (hwnd->style & WS_CHILD) || (menu && !menu_ok(menu))) return 0;
    hwnd->menu = menu;
    if (menu) menu->owner = hwnd;
    // The bar is made with the first menu and kept from then on; without a menu it is emptied and
    // hidden.
    if (menu && !hwnd->bar && hwnd->outer) {
        hwnd->bar = pl_new_menu_bar(hwnd->outer);
        hwnd->bar->show();
    }
    // Filled before it is measured, because the height hint depends on the titles in it.
    pl_menu_rebuild_bar(hwnd);
    int h = menu && hwnd->bar ? hwnd->bar->sizeHint().height() : 0;
    // Swapping menus of equal bar height leaves the geometry alone. Going from no menu to a bar
    // of, say, 22 pixels takes bar_h from 0 to 22 and sends the window through pl_set_window_pos
    // at its unchanged size.
    if (h != hwnd->bar_h) {
        hwnd->bar_h = h;
        if (hwnd->bar) hwnd->bar->setVisible(h > 0);
        RECT r = hwnd->rect;
        hwnd->rect.right++;  // force the geometry through: the client shrinks or grows
        pl_set_window_pos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                          SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 1;
}

int pl_draw_menu_bar(HWND hwnd)
{
    if (!pl_alive(hwnd)) return 0;
    // Rebuilds at once rather than at the next pump, unless a Qt menu is open, when the rebuild is
    // put off again.
    pl_menu_rebuild_bar(hwnd);
    return 1;
}

int pl_append_menu(HMENU m, UINT flags, uintptr_t id, const char *text)
{
    if (!menu_ok(m)) return 0;
    pl_menu_item it{};
    set_item(it, flags, id, text);
    m->items.push_back(it);
    changed(m);
    return 1;
}

int pl_insert_menu(HMENU m, UINT item, UINT flags, uintptr_t id, const char *text)
{
    if (!menu_ok(m)) return 0;
    pl_menu_item it{};
    set_item(it, flags, id, text);
    // A position at or past the end appends. This comes before locate, which would refuse it: in a
    // menu of 3 items, position 3 is no existing item but a valid place to insert.
    if ((flags & MF_BYPOSITION) && (item == (UINT)-1 || item >= m->items.size())) {
        m->items.push_back(it);
        changed(m);
        return 1;
    }
    // By command, the new item goes in front of the one found, in whichever pop-up holds it.
    int pos;
    HMENU where = locate(m, item, flags, &pos);
    if (!where) return 0;
    where->items.insert(where->items.begin() + pos, it);
    changed(where);
    return 1;
}

int pl_modify_menu(HMENU m, UINT item, UINT flags, uintptr_t id, const char *text)
{
    int pos;
    HMENU where = locate(m, item, flags, &pos);
    if (!where) return 0;
    pl_menu_item &it = where->items[(size_t)pos];
    // Kept because set_item overwrites it. The old sub-menu is destroyed only if the item no
    // longer points to it, so a caller may pass the same handle again to change just the text.
    HMENU oldsub = it.sub;
    set_item(it, flags, id, text);
    if (oldsub && oldsub != it.sub) pl_destroy_menu(oldsub);
    changed(where);
    return 1;
}

// A sub-menu taken out this way stays alive; the caller must attach it elsewhere or destroy it.
int pl_remove_menu(HMENU m, UINT item, UINT flags) { return take_item(m, item, flags, false); }

int pl_delete_menu(HMENU m, UINT item, UINT flags) { return take_item(m, item, flags, true); }

// flags gives both the way to find the item and its new state; with neither state bit the item is
// enabled.
int pl_enable_menu_item(HMENU m, UINT item, UINT flags) { return set_state(m, item, flags, MF_GRAYED | MF_DISABLED); }

int pl_check_menu_item(HMENU m, UINT item, UINT flags) { return set_state(m, item, flags, MF_CHECKED); }

int pl_get_menu_state(HMENU m, UINT item, UINT flags)
{
    int pos;
    HMENU where = locate(m, item, flags, &pos);
    if (!where) return -1;
    const pl_menu_item &it = where->items[(size_t)pos];
    int f = (int)(it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR));
    // A pop-up's item count goes above the low eight bits: with 3 items, 3 << 8 adds 768.
    if (it.sub) f |= MF_POPUP | (pl_get_menu_item_count(it.sub) << 8);
    return f;
}

int pl_get_menu_string(HMENU m, UINT item, char *buf, int max, UINT flags)
{
    int pos;
    HMENU where = locate(m, item, flags, &pos);
    // Emptied before the item is checked, so a failed lookup does not leave old text in the
    // caller's buffer.
    if (buf && max > 0) buf[0] = 0;
    if (!where) return 0;
    const std::string &t = where->items[(size_t)pos].text;
    // Without a usable buffer the answer is the full length in bytes, not counting a terminator.
    if (!buf || max <= 0) return (int)t.size();
    return (int)pl_copy_text(t, buf, (size_t)max);
}

// -1 tells a dead menu from an empty one, which gives 0.
int pl_get_menu_item_count(HMENU m) { return menu_ok(m) ? (int)m->items.size() : -1; }

int pl_get_menu_item_id(HMENU m, int pos)
{
    if (!menu_ok(m) || pos < 0 || (size_t)pos >= m->items.size()) return -1;
    const pl_menu_item &it = m->items[(size_t)pos];
    return it.sub ? -1 : (int)it.id;
}

HMENU pl_get_sub_menu(HMENU m, int pos)
{
    if (!menu_ok(m) || pos < 0 || (size_t)pos >= m->items.size()) return nullptr;
    return m->items[(size_t)pos].sub;
}

// ---- Qt side ----

namespace {
const char *kMenuProp = "plmenu";
// True while pl_track_popup_menu waits with TPM_RETURNCMD; the item actions read it to keep from
// posting WM_COMMAND as well.
bool returning_command = false;

// Opening goes in three steps: the window is told, it may change the records, and the Qt menu is
// then filled from what they hold. The handles are captured by value and checked at each use,
// since the window or menu may be gone by the time the user opens it.
void connect_popup(QMenu *qm, HMENU sub, HWND owner, HMENU parent, int pos)
{
    qm->setProperty(kMenuProp, QVariant::fromValue((quintptr)sub));
    QObject::connect(qm, &QMenu::aboutToShow, qm, [qm, sub, owner, parent, pos]() {
        if (!pl_alive(owner) || !menu_ok(sub)) return;
        if (menu_ok(parent) && parent->bar) pl_send_message(owner, WM_INITMENU, (WPARAM)parent, 0);
        pl_send_message(owner, WM_INITMENUPOPUP, (WPARAM)sub, MAKELPARAM(pos, 0));
        // Checked again because the handlers just called may have destroyed the window or the
        // menu.
        if (pl_alive(owner) && menu_ok(sub)) pl_menu_fill_qmenu(qm, sub, owner);
    });
    QObject::connect(qm, &QMenu::aboutToHide, qm, [owner, parent]() {
        // Flags of 0xFFFF with no menu mean the menu has closed. Nested pop-ups stay silent, as
        // their parent is not a bar.
        if (menu_ok(parent) && parent->bar && pl_alive(owner))
            pl_send_message(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    });
}
}  // namespace

void pl_menu_fill_qmenu(QMenu *qm, HMENU m, HWND owner)
{
    // Clearing removes only the actions, so the old sub-menus are deleted separately, and later
    // rather than now, because this can run inside a menu's aboutToShow. Direct children suffice:
    // deeper ones go with their parents.
    for (QMenu *old : qm->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly)) old->deleteLater();
    qm->clear();
    for (size_t i = 0; i < m->items.size(); ++i) {
        const pl_menu_item &it = m->items[i];
        // A separator still counts in i, so the positions sent in messages match the records.
        if (it.flags & MF_SEPARATOR) {
            qm->addSeparator();
            continue;
        }
        QAction *a;
        if (it.sub) {
            auto *sub = new QMenu(pl_qstring(it.text), qm);
            connect_popup(sub, it.sub, owner, m, (int)i);
            a = qm->addMenu(sub);
            // Qt shows a sub-menu's items only after aboutToShow fills it.
            sub->addAction(QString());
        } else {
            a = qm->addAction(pl_qstring(it.text));
            // Copied, because the record may be changed or freed before the action fires.
            // pl_track_popup_menu reads the same id back from the action's data.
            UINT id = it.id;
            a->setData(id);
            QObject::connect(a, &QAction::triggered, a, [owner, id]() {
                // A pop-up tracked for its command only posts nothing.
                if (pl_alive(owner) && !returning_command)
                    pl_post_message(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
            });
        }
        a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
        // Qt flips the tick when the item is clicked, but the record is not touched; the next fill
        // shows the record's flag again.
        if (it.flags & MF_CHECKED) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        int pos = (int)i;
        QObject::connect(a, &QAction::hovered, a, [owner, m, pos]() {
            // The menu may have shrunk since the fill, and select_wparam indexes without checking.
            if (pl_alive(owner) && menu_ok(m) && (size_t)pos < m->items.size())
                pl_send_message(owner, WM_MENUSELECT, select_wparam(m, pos), (LPARAM)m);
        });
    }
}

void pl_menu_rebuild_bar(HWND w)
{
    w->bar_dirty = false;
    if (!w->bar) return;
    // Clearing the bar would pull the open menu from under the user, so the dirty flag is put back
    // for a later try.
    if (pl_qt_menu_active()) {
        w->bar_dirty = true;
        return;
    }
    bars_built++;
    w->bar->clear();
    for (QMenu *old : w->bar->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly)) old->deleteLater();
    HMENU m = w->menu;
    // A window whose menu was destroyed or removed ends with an empty bar.
    if (!menu_ok(m)) return;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const pl_menu_item &it = m->items[i];
        QAction *a;
        if (it.sub) {
            auto *qm = new QMenu(pl_qstring(it.text), w->bar);
            connect_popup(qm, it.sub, w, m, (int)i);
            qm->addAction(QString());
            a = w->bar->addMenu(qm);
        } else if (it.flags & MF_SEPARATOR) {
            continue;
        } else {
            a = w->bar->addAction(pl_qstring(it.text));
            UINT id = it.id;
            QObject::connect(a, &QAction::triggered, a, [w, id]() {
                if (pl_alive(w)) pl_post_message(w, WM_COMMAND, MAKEWPARAM(id, 0), 0);
            });
        }
        a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
    }
}

namespace {
// The menu bar as on the desktop the program was made for: Alt pressed and
// released alone (or F10) puts the keyboard into it, its first title
// highlighted, and a title's letter then opens that title.
class BarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *opt, const QWidget *w, QStyleHintReturn *ret) const override
    {
        if (hint == QStyle::SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(hint, opt, w, ret);
    }
};
}  // namespace

QMenuBar *pl_new_menu_bar(QWidget *outer)
{
    // One style serves all bars and is never freed: setStyle does not take ownership, so it must
    // outlive each of them.
    static BarStyle *style = new BarStyle;
    auto *bar = new QMenuBar(outer);
    // Keeps the bar inside the window on desktops with a global menu bar; pl_set_menu reserves
    // height for it there.
    bar->setNativeMenuBar(false);
    bar->setStyle(style);
    bar->installEventFilter(outer);
    return bar;
}

namespace {
// The keyboard in a menu bar after F10: a title's letter opens that title;
// any other key, a click elsewhere or the focus going leaves the bar.
class BarKeys : public QObject {
public:
    // Non-null only while the keyboard is in that bar; pl_qt_menu_keyboard_on relies on this.
    QMenuBar *bar = nullptr;
    // The widget to give the focus back to; it becomes null by itself if that widget is deleted
    // meanwhile.
    QPointer<QWidget> before;

    void leave()
    {
        if (!bar) return;
        QMenuBar *b = bar;
        // Cleared, and the filter removed, before the focus moves: the move sends the bar a
        // FocusOut, which would otherwise call leave again.
        bar = nullptr;
        b->removeEventFilter(this);
        // The focus is handed back only if the bar still has it; after a click elsewhere it stays
        // where the user put it.
        if (before && QApplication::focusWidget() == b) before->setFocus(Qt::MenuBarFocusReason);
        else if (QApplication::focusWidget() == b) b->clearFocus();
        before = nullptr;
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o != bar) return false;
        if (e->type() == QEvent::FocusOut || e->type() == QEvent::MouseButtonPress) {
            leave();
            return false;
        }
        // Claiming the key here makes Qt deliver it as a key press instead of running a shortcut
        // bound to it.
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept();
            return true;
        }
        if (e->type() != QEvent::KeyPress) return false;
        auto *k = static_cast<QKeyEvent *>(e);
        QAction *open = nullptr;
        if (k->text().size() == 1) {
            QChar c = k->text()[0].toUpper();
            for (QAction *a : bar->actions()) {
                QString t = a->text();
                // The letter after the first '&' counts, in either case: for "&File" amp is 0 and
                // t[1] is 'F', so f opens it. Disabled titles are passed over.
                int amp = t.indexOf('&');
                if (amp >= 0 && amp + 1 < t.size() && t[amp + 1].toUpper() == c && a->isEnabled()) {
                    open = a;
                    break;
                }
            }
        }
        // leave() resets bar, so it is saved first; the focus is back in its old place before the
        // title opens.
        QMenuBar *b = bar;
        leave();
        if (open) b->setActiveAction(open);
        return true;
    }
};

BarKeys &bar_keys()
{
    static BarKeys *k = new BarKeys;
    return *k;
}
}  // namespace

void pl_qt_menu_keyboard(HWND w)
{
    if (!pl_alive(w) || !w->bar || !w->outer || !w->bar->isVisible() || pl_qt_menu_active()) return;
    BarKeys &k = bar_keys();
    // Ends any earlier stay in a bar first, so that the focus noted next is the real one and not
    // that bar.
    k.leave();
    k.bar = w->bar;
    // Must be read before the bar takes the focus, or the bar would be remembered as the place to
    // return to.
    k.before = QApplication::focusWidget();
    w->bar->installEventFilter(&k);
    w->bar->setFocus(Qt::MenuBarFocusReason);
}

int pl_qt_menu_keyboard_on(HWND w)
{
    return pl_alive(w) && w->bar && bar_keys().bar == w->bar ? 1 : 0;
}

void pl_qt_menu_key(int ch)
{
    // Headless tests work menus through td_menu_choose; no Qt menu opens there.
    if (pl_is_driver_mode()) return;
    HWND w = pl_get_active_window();
    if (!pl_alive(w) || !w->bar || !menu_ok(w->menu)) return;
    // The mask keeps the argument within the range toupper accepts, even for a character that
    // arrived as a negative int.
    char up = (char)std::toupper(ch & 0xFF);
    auto actions = w->bar->actions();
    for (QAction *a : actions) {
        QString t = a->text();
        int amp = t.indexOf('&');
        if (amp >= 0 && amp + 1 < t.size() && t[amp + 1].toUpper().toLatin1() == up && a->isEnabled()) {
            w->bar->setActiveAction(a);
            return;
        }
    }
}

bool pl_qt_menu_keydown(int vk)
{
    auto *qm = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!qm || (vk != VK_RETURN && vk != VK_ESCAPE)) return false;
    if (vk == VK_RETURN && qm->activeAction() && !qm->activeAction()->menu()) {
        // Noted before the menus close, since closing loses the active action. At most ten pop-ups
        // are closed, so one that refuses cannot hang the loop.
        QAction *a = qm->activeAction();
        for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
        a->trigger();
    } else
        qm->close();
    return true;
}

// In driver mode no Qt menu opens: the next queued answer stands in for the user and the same
// messages are sent. Otherwise a Qt menu runs until it closes. Returns the command with
// TPM_RETURNCMD, else 1 if something was chosen; 0 when dismissed.
int pl_track_popup_menu(HMENU menu, UINT flags, int x, int y, HWND hwnd)
{
    if (!menu_ok(menu) || !pl_alive(hwnd)) return 0;
    if (pl_is_driver_mode()) {
        pl_send_message(hwnd, WM_INITMENUPOPUP, (WPARAM)menu, MAKELPARAM(0, 0));
        // Logged after WM_INITMENUPOPUP, so the dump shows the menu as the window has just
        // prepared it.
        popup_log.push_back(td_menu_tree(menu));
        int answer = 0;
        if (!popup_answers.empty()) {
            answer = popup_answers.front();
            popup_answers.erase(popup_answers.begin());
        }
        int pos = -1;
        HMENU where = answer ? pl_menu_find_command(menu, (UINT)answer, &pos) : nullptr;
        // An answer that is missing from the menu or disabled is used up all the same and counts
        // as dismissing the pop-up.
        if (where && !(where->items[(size_t)pos].flags & (MF_GRAYED | MF_DISABLED))) {
            pl_send_message(hwnd, WM_MENUSELECT, select_wparam(where, pos), (LPARAM)where);
            pl_send_message(hwnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
            if (flags & TPM_RETURNCMD) return answer;
            pl_post_message(hwnd, WM_COMMAND, MAKEWPARAM(answer, 0), 0);
            return 1;
        }
        pl_send_message(hwnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        return 0;
    }
    QMenu qm;
    pl_send_message(hwnd, WM_INITMENUPOPUP, (WPARAM)menu, MAKELPARAM(0, 0));
    // The handler may have destroyed either one; the fill below reads the menu's records directly.
    if (!menu_ok(menu) || !pl_alive(hwnd)) return 0;
    pl_menu_fill_qmenu(&qm, menu, hwnd);
    // Chosen items post their WM_COMMAND from the action; with TPM_RETURNCMD
    // the command is returned and nothing is posted.
    bool outer = returning_command;
    // The earlier value is put back afterwards, because a handler running inside exec can track a
    // pop-up of its own.
    returning_command = (flags & TPM_RETURNCMD) != 0;
    QAction *a = qm.exec(QPoint(x, y));
    returning_command = outer;
    if (pl_alive(hwnd)) pl_send_message(hwnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    // Dismissing gives a null action and so 0; a chosen item with id 0 cannot be told apart from
    // that.
    int chosen = a && !a->menu() ? (int)a->data().toUInt() : 0;
    if (flags & TPM_RETURNCMD) return chosen;
    return chosen ? 1 : 0;
}

// ---- test driver ----

namespace {
void tree(HMENU m, int depth, std::string &out)
{
    for (auto &it : m->items) {
        out.append((size_t)depth * 2, ' ');
        if (it.flags & MF_SEPARATOR) {
            out += "-\n";
            continue;
        }
        std::string t = it.text;
        // Tabs are written out as a backslash and t to make them visible. The replacement holds no
        // tab, so the loop ends.
        for (size_t p; (p = t.find('\t')) != std::string::npos;) t.replace(p, 1, "\\t");
        if (it.sub) out += "popup \"" + t + "\"";
        else out += std::to_string(it.id) + " \"" + t + "\"";
        // An item with both bits is listed as grayed only.
        if (it.flags & MF_GRAYED) out += " grayed";
        else if (it.flags & MF_DISABLED) out += " disabled";
        if (it.flags & MF_CHECKED) out += " checked";
        out += "\n";
        if (it.sub && menu_ok(it.sub)) tree(it.sub, depth + 1, out);
    }
}

// On success path holds one step per level, the last being the command itself: a command at
// position 1 of the pop-up at position 3 of m gives (m, 3), (pop-up, 1). Steps that lead nowhere
// are popped, so a failed search leaves path as it was.
bool path_to(HMENU m, UINT id, std::vector<std::pair<HMENU, int>> &path)
{
    for (size_t i = 0; i < m->items.size(); ++i) {
        auto &it = m->items[i];
        path.push_back({m, (int)i});
        if (it.sub) {
            if (menu_ok(it.sub) && path_to(it.sub, id, path)) return true;
        } else if (!(it.flags & MF_SEPARATOR) && it.id == id)
            return true;
        path.pop_back();
    }
    return false;
}
}  // namespace

std::string td_menu_tree(HMENU menu)
{
    std::string out;
    if (menu_ok(menu)) tree(menu, 0, out);
    return out;
}

int td_menu_bars_built(void) { return bars_built; }

int td_menu_choose(HWND hwnd, unsigned id)
{
    if (!pl_alive(hwnd) || !menu_ok(hwnd->menu) || !hwnd->enabled) return 0;
    HMENU bar = hwnd->menu;
    std::vector<std::pair<HMENU, int>> path;
    // An unknown command fails here, before the window has heard any message.
    if (!path_to(bar, id, path)) return 0;
    // Open the pop-ups on the way as a user would, each told to the window first.
    pl_send_message(hwnd, WM_INITMENU, (WPARAM)bar, 0);
    bool ok = true;
    // Stops one short of the end: the last step is the command, handled below.
    for (size_t k = 0; k + 1 < path.size() && ok; ++k) {
        HMENU m = path[k].first;
        int pos = path[k].second;
        // The path was found before any message went out, and each handler may rewrite the menus,
        // so every step is checked afresh.
        if (!menu_ok(m) || (size_t)pos >= m->items.size() || !m->items[(size_t)pos].sub ||
            (m->items[(size_t)pos].flags & (MF_GRAYED | MF_DISABLED))) {
            ok = false;
            break;
        }
        pl_send_message(hwnd, WM_MENUSELECT, select_wparam(m, pos), (LPARAM)m);
        HMENU sub = m->items[(size_t)pos].sub;
        pl_send_message(hwnd, WM_INITMENUPOPUP, (WPARAM)sub, MAKELPARAM(pos, 0));
        if (!pl_alive(hwnd)) return 0;
    }
    if (ok) {
        // The window may have rewritten the menu while it opened: look again.
        int pos;
        HMENU where = pl_menu_find_command(bar, id, &pos);
        ok = where && !(where->items[(size_t)pos].flags & (MF_GRAYED | MF_DISABLED));
        if (ok) {
            pl_send_message(hwnd, WM_MENUSELECT, select_wparam(where, pos), (LPARAM)where);
            // The menu waits for the user: its owner hears the idle loop, and
            // Enter or Esc posted meanwhile work the menu.
            if (pl_alive(hwnd)) pl_send_message(hwnd, WM_ENTERIDLE, MSGF_MENU, (LPARAM)hwnd);
            WPARAM vk;
            // A posted Esc cancels the choice; with another key, or none, it goes ahead.
            if (pl_alive(hwnd) && pl_queue_take_posted_key(hwnd, &vk) && vk == VK_ESCAPE) ok = false;
        }
    }
    if (!pl_alive(hwnd)) return 0;
    pl_send_message(hwnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    // Posted after the closing WM_MENUSELECT has been sent, so a result of 1 means the command is
    // queued, not yet handled.
    if (ok) pl_post_message(hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return ok ? 1 : 0;
}

// Answers are used in the order queued, one per tracked pop-up; 0 dismisses the pop-up, as does an
// empty queue.
void td_popup_queue_choice(unsigned id) { popup_answers.push_back((int)id); }
const std::vector<std::string> &td_popup_log() { return popup_log; }
void td_popup_clear()
{
    popup_answers.clear();
    popup_log.clear();
}
