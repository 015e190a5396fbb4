// What every control shares: the classes, the Qt widget living in the
// control's client area, keys routed through our queue and our input
// messages played back to the widget.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <map>

#include "platform/dialog_qt.h"
#include "platform/gdi_impl.h"

namespace {
// Keeps a record for each control window and moves input between the Qt widgets and the message
// queue. A key typed into a hosted widget is caught by KeyRouter and sent to the top-level window;
// once it returns as a message, pl_ctl_common hands it to pl_ctl_forward_input, which builds a Qt
// event for the widget. The forwarding count tells the two directions apart: while it is above
// zero, KeyRouter lets keys through and KeyStop ends those left unused. pl_ctl_dispatch makes the
// record at WM_NCCREATE, pl_ctl_host then gives it a widget, and WM_NCDESTROY deletes it.
std::map<HWND, pl_ctl *> &records()
{
    static std::map<HWND, pl_ctl *> m;
    return m;
}
// A count and not a flag, so that a send_to nested inside another does not end the playback state
// too early.
int forwarding = 0;
class KeyStop;

// The control whose widget (or a part of it) o is, when the program
// replaced the control's procedure; else null.
HWND subclassed_owner(QObject *o)
{
    auto *w = qobject_cast<QWidget *>(o);
    if (!w) return nullptr;
    for (auto &r : records()) {
        pl_ctl *c = r.second;
        if (!c->w || (c->w != w && !c->w->isAncestorOf(w))) continue;
        HWND h = r.first;
        if (!pl_alive(h) || !h->cls) return nullptr;
        // The procedure counts as replaced when the window's current one differs from the one its
        // class was registered with.
        return (WNDPROC)pl_get_window_long(h, GWLP_WNDPROC) != h->cls->wc.lpfnWndProc ? h : nullptr;
    }
    return nullptr;
}

// Keys the user types into a control's widget go into our queue like any
// other key (through the top-level window's own key handling), so the
// dialog navigation and the program's subclassing see them first.
class KeyRouter : public QObject {
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::ShortcutOverride:
            if (forwarding) return false;
            // Alt alone goes on up to the window, where its menu bar hears it.
            if (static_cast<QKeyEvent *>(e)->key() == Qt::Key_Alt) return false;
            // Accepting tells Qt that the key is no shortcut, so it comes next as a plain KeyPress
            // and can be routed below.
            e->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            if (forwarding) return false;
            auto *w = qobject_cast<QWidget *>(o);
            QWidget *top = w ? w->window() : nullptr;
            // The window gets this same event; the widget is served later by a new one built from
            // the message. If the widget is itself the window, the key is dropped.
            if (top && top != w) QCoreApplication::sendEvent(top, e);
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::ContextMenu: {
            // A control the program subclassed takes the right button itself
            // (through our queue, like the driver's clicks), and the widget
            // shows no menu of its own.
            HWND h = forwarding ? nullptr : subclassed_owner(o);
            if (!h) return false;
            if (e->type() == QEvent::ContextMenu) return true;
            auto *me = static_cast<QMouseEvent *>(e);
            if (me->button() != Qt::RightButton) return false;
            QPoint g = me->globalPosition().toPoint();
            pl_input_mouse(h, e->type() == QEvent::MouseButtonPress ? WM_RBUTTONDOWN : WM_RBUTTONUP, POINT{g.x(), g.y()},
                           true);
            return true;
        }
        case QEvent::FocusIn: {
            auto *fe = static_cast<QFocusEvent *>(e);
            // Only a click has to report the focus to our side. The WM_SETFOCUS handling uses
            // Qt::OtherFocusReason, so it does not come back through here.
            if (fe->reason() != Qt::MouseFocusReason) return false;
            // The control nearest the widget clicked: a combo box's edit
            // field lies inside the combo box's own widget, and takes the
            // keyboard itself.
            for (QWidget *x = qobject_cast<QWidget *>(o); x; x = x->isWindow() ? nullptr : x->parentWidget()) {
                HWND h = nullptr;
                for (auto &r : records())
                    if (r.second->w == x) h = r.first;
                if (!h) continue;
                if (pl_alive(h) && pl_ctl_of(h)->edit_child) h = pl_ctl_of(h)->edit_child;
                if (pl_alive(h) && pl_get_focus() != h) pl_set_focus(h);
                break;
            }
            return false;
        }
        default: return false;
        }
    }
};
// Keys played to a control's widget and left unused by it must not climb
// to the top-level window, which would queue them again.
class KeyStop : public QObject {
public:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (forwarding && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) return true;
        return false;
    }
};
KeyStop *stopper()
{
    static KeyStop *s = new KeyStop;
    return s;
}

KeyRouter *router()
{
    static KeyRouter *r = new KeyRouter;
    return r;
}

// Virtual key codes of letters and digits equal their ASCII codes, so 'C' (67) gives Qt::Key_A +
// 2, which is Qt::Key_C. A result of 0 means no match, and pl_ctl_forward_input then drops the
// key.
int qt_key_of(int vk)
{
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
    switch (vk) {
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_TAB: return Qt::Key_Tab;
    case VK_BACK: return Qt::Key_Backspace;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_HOME: return Qt::Key_Home;
    case VK_END: return Qt::Key_End;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_LEFT: return Qt::Key_Left;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_UP: return Qt::Key_Up;
    case VK_DOWN: return Qt::Key_Down;
    case VK_SPACE: return Qt::Key_Space;
    case VK_F4: return Qt::Key_F4;
    default: return 0;
    }
}

Qt::KeyboardModifiers mods_now()
{
    Qt::KeyboardModifiers m;
    if (pl_get_key_state(VK_SHIFT) < 0) m |= Qt::ShiftModifier;
    if (pl_get_key_state(VK_CONTROL) < 0) m |= Qt::ControlModifier;
    if (pl_get_key_state(VK_MENU) < 0) m |= Qt::AltModifier;
    return m;
}

// Playback has to go through here: sent without the raised count, a key would be caught by
// KeyRouter and go round again.
void send_to(QWidget *target, QEvent *e)
{
    ++forwarding;
    QCoreApplication::sendEvent(target, e);
    --forwarding;
}

// The widget that took the last left press. Moves and the release go to it even when the pointer
// has left it, so a drag stays with one widget.
QWidget *mouse_grab = nullptr;

void register_one(const char *name, WNDPROC proc, bool ibeam)
{
    static HBRUSH face = pl_create_solid_brush(pl_dialog_face_color());
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hCursor = pl_load_system_cursor(ibeam ? IDC_IBEAM : IDC_ARROW);
    wc.hbrBackground = face;
    wc.lpszClassName = name;
    pl_register_class(&wc);
}
}  // namespace

int pl_ctl_playing_input() { return forwarding; }

COLORREF pl_dialog_face_color() { return RGB(240, 240, 240); }

HBRUSH pl_dialog_face_brush()
{
    // lives for the run and goes at exit
    static struct FACE {
        HBRUSH brush = pl_create_solid_brush(pl_dialog_face_color());
        ~FACE() { pl_delete_object(brush); }
    } face;
    // The static object keeps ownership, so a caller must not delete the brush: later calls return
    // the same handle.
    return face.brush;
}

void pl_register_controls(void)
{
    static bool done = false;
    if (done) return;
    done = true;
    register_one("STATIC", pl_static_proc, false);
    register_one("BUTTON", pl_button_proc, false);
    register_one("EDIT", pl_edit_proc, true);
    register_one("LISTBOX", pl_listbox_proc, false);
    register_one("COMBOBOX", pl_combo_proc, false);
    register_one("SCROLLBAR", pl_scrollbar_proc, false);
    pl_register_dialog_class();
}

pl_ctl *pl_ctl_of(HWND hwnd)
{
    auto it = records().find(hwnd);
    return it == records().end() || !pl_alive(hwnd) ? nullptr : it->second;
}

// The record is made at WM_NCCREATE, before the handler is first called, so a handler never gets
// null. A window without a live record gets the default procedure.
LRESULT pl_ctl_dispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, int kind, pl_ctl_handler handler)
{
    if (msg == WM_NCCREATE) {
        pl_ctl *&c = records()[hwnd];
        if (!c) {
            c = new pl_ctl;
            c->hwnd = hwnd;
            c->kind = kind;
        }
        return pl_def_window_proc(hwnd, msg, wp, lp);
    }
    pl_ctl *c = pl_ctl_of(hwnd);
    return c ? handler(c, msg, wp, lp) : pl_def_window_proc(hwnd, msg, wp, lp);
}

void pl_ctl_notify(HWND hwnd, int code)
{
    if (!pl_alive(hwnd)) return;
    HWND parent = pl_get_parent(hwnd);
    if (!parent) return;
    // The id goes into the low word and the code into the high word: id 5 with code 0x300 gives
    // 0x03000005.
    pl_send_message(parent, WM_COMMAND, MAKEWPARAM(pl_get_dlg_ctrl_id(hwnd), code), (LPARAM)hwnd);
}

// Needs h->client to exist. setParent makes the client area the owner of the widget and also hides
// it, hence the show() at the end; later size changes come through WM_SIZE.
void pl_ctl_host(pl_ctl *c, QWidget *w)
{
    c->w = w;
    HWND h = c->hwnd;
    w->setParent(h->client);
    w->setGeometry(0, 0, h->cw, h->ch);
    w->setEnabled(h->enabled);
    w->installEventFilter(router());
    h->client->installEventFilter(stopper());
    // Covers the parts that exist now, at any depth. A part made later would have no router and
    // would take its keys directly.
    for (QWidget *k : w->findChildren<QWidget *>()) k->installEventFilter(router());
    w->show();
}

// Returns 1 when the message is dealt with, even if the key was dropped, and 0 without a widget or
// for other messages.
int pl_ctl_forward_input(pl_ctl *c, UINT msg, WPARAM wp, LPARAM lp)
{
    if (!c->w) return 0;
    QWidget *fw = c->w->focusProxy() ? c->w->focusProxy() : c->w;
    switch (msg) {
    case WM_KEYDOWN:
    case WM_KEYUP: {
        int key = qt_key_of((int)wp);
        if (!key) return 1;
        Qt::KeyboardModifiers m = mods_now();
        // Characters come with WM_CHAR; here only keys that edit or move.
        bool character = ((wp >= 'A' && wp <= 'Z') || (wp >= '0' && wp <= '9') || wp == VK_SPACE) &&
                         !(m & Qt::ControlModifier);
        // Sending the key here and again with WM_CHAR would type it twice. With Control held it is
        // a command instead: Ctrl+C goes out as Qt::Key_C with the modifier and no text.
        if (character) return 1;
        QString text = wp == VK_RETURN ? QString("\r") : wp == VK_TAB ? QString("\t") : QString();
        QKeyEvent e(msg == WM_KEYDOWN ? QEvent::KeyPress : QEvent::KeyRelease, key, m, text);
        send_to(fw, &e);
        return 1;
    }
    case WM_CHAR: {
        unsigned ch = (unsigned)wp & 0xFF;
        // Enter, Tab and Backspace also arrive as characters below 32, but WM_KEYDOWN has already
        // played them.
        if (ch < 32 || ch == 127) return 1;
        char s[2] = {(char)ch, 0};
        QString text = pl_qstring(s);
        int key = ch >= 'a' && ch <= 'z' ? Qt::Key_A + (int)(ch - 'a') : ch >= 'A' && ch <= 'Z' ? Qt::Key_A + (int)(ch - 'A') : ch == ' ' ? Qt::Key_Space : Qt::Key_unknown;
        // Only Shift is kept, since with Control or Alt set the widget could take the event for a
        // shortcut and insert nothing.
        QKeyEvent e(QEvent::KeyPress, key, mods_now() & Qt::ShiftModifier, text);
        send_to(fw, &e);
        QKeyEvent r(QEvent::KeyRelease, key, mods_now() & Qt::ShiftModifier, text);
        send_to(fw, &r);
        return 1;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE: {
        QPoint local(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        QWidget *target = nullptr;
        if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || !mouse_grab) {
            target = c->w->childAt(local);
            if (!target) target = c->w;
            if (msg == WM_LBUTTONDOWN) mouse_grab = target;
        } else
            target = mouse_grab;
        if (!target) return 1;
        // From the hosted widget's coordinates to the target's: a click at (12, 8) on a child
        // placed at (10, 5) becomes (2, 3).
        QPoint p = target->mapFrom(c->w, local);
        QPoint g = target->mapToGlobal(p);
        QEvent::Type t = msg == WM_LBUTTONDOWN ? QEvent::MouseButtonPress
                       : msg == WM_LBUTTONUP ? QEvent::MouseButtonRelease
                       : msg == WM_LBUTTONDBLCLK ? QEvent::MouseButtonDblClick : QEvent::MouseMove;
        Qt::MouseButton b = msg == WM_MOUSEMOVE ? Qt::NoButton : Qt::LeftButton;
        // Qt wants the buttons still held after the event, so a release has none, and a move
        // relies on MK_LBUTTON.
        Qt::MouseButtons bs = (msg == WM_LBUTTONUP || (msg == WM_MOUSEMOVE && !(wp & MK_LBUTTON))) ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(t, QPointF(p), QPointF(g), b, bs, mods_now());
        send_to(target, &e);
        if (msg == WM_LBUTTONUP) mouse_grab = nullptr;
        return 1;
    }
    default: return 0;
    }
}

QFont pl_qfont_of(HFONT font)
{
    QFont f = QApplication::font();
    if (!font || font->type != OBJ_FONT) return f;
    if (!font->real.dpi) font_realise(font, 96);
    f = font->real.qfont;
    f.setStyleStrategy(QFont::PreferDefault);
    f.setHintingPreference(QFont::PreferDefaultHinting);
    // Qt needs a pixel size above zero: an em of 12.6 gives 13, and 0.3 rounds to 0 and is raised
    // to 1.
    f.setPixelSize(std::max(1, (int)std::lround(font->real.em)));
    return f;
}

// With mnemonic set the ampersands stay for Qt to interpret. Otherwise single ones go and double
// ones become one: "Save && &Quit" gives "Save & Quit", and a lone one at the end is dropped.
QString pl_ctl_label(const std::string &text, bool mnemonic)
{
    QString q = pl_qstring(text);
    if (mnemonic) return q;
    QString out;
    for (int i = 0; i < q.size(); ++i) {
        if (q[i] == '&') {
            if (i + 1 < q.size() && q[i + 1] == '&') out += '&';
            ++i;
            if (i < q.size() && q[i] != '&') out += q[i];
            continue;
        }
        out += q[i];
    }
    return out;
}

int pl_ctl_common(pl_ctl *c, UINT msg, WPARAM wp, LPARAM lp, LRESULT *result)
{
    *result = 0;
    switch (msg) {
    case WM_SIZE:
        if (c->w) c->w->setGeometry(0, 0, LOWORD(lp), HIWORD(lp));
        return 1;
    case WM_ENABLE:
        if (c->w) c->w->setEnabled(wp != 0);
        return 1;
    case WM_SETFOCUS:
        if (c->w) {
            // The control with the focus shows it (the style draws the focus
            // frame only in a window marked as worked from the keyboard).
            c->w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            c->w->setFocus(Qt::OtherFocusReason);
            c->w->update();
        }
        return 1;
    case WM_KILLFOCUS:
        if (c->w && c->w->hasFocus()) c->w->clearFocus();
        return 1;
    case WM_SETFONT:
        // Just the handle is kept, and WM_GETFONT gives it back. A null handle sets the widget to
        // the application's font.
        c->font = (HFONT)wp;
        if (c->w) c->w->setFont(pl_qfont_of(c->font));
        return 1;
    case WM_GETFONT: *result = (LRESULT)c->font; return 1;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
        if (msg == WM_LBUTTONDOWN && (pl_get_window_long(c->hwnd, GWL_STYLE) & WS_TABSTOP || c->kind == DLGK_EDIT ||
                                      c->kind == DLGK_LISTBOX || c->kind == DLGK_COMBOBOX))
            if (pl_get_focus() != c->hwnd && !c->edit_child) pl_set_focus(c->hwnd);
        pl_ctl_forward_input(c, msg, wp, lp);
        return 1;
    case WM_NCDESTROY: {
        // Must come before the record goes: a grab left on this control's widget would send later
        // mouse messages to a widget that may be gone.
        if (mouse_grab && c->w && (mouse_grab == c->w || c->w->isAncestorOf(mouse_grab))) mouse_grab = nullptr;
        records().erase(c->hwnd);
        delete c;
        // Reporting the message as handled also keeps pl_ctl_default from reading c, which is
        // deleted by now.
        return 1;
    }
    default: return 0;
    }
}

LRESULT pl_ctl_default(pl_ctl *c, UINT msg, WPARAM wp, LPARAM lp)
{
    LRESULT r;
    return pl_ctl_common(c, msg, wp, lp, &r) ? r : pl_def_window_proc(c->hwnd, msg, wp, lp);
}
