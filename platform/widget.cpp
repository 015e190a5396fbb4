// The Qt side of our windows: one widget for the whole window, one for the
// client area painted from the back-store; Qt input becomes queued messages.
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>
#include <QWheelEvent>
#include <QWidget>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/dialog.h"
#include "platform/testdrv.h"
#include "platform/window_qt.h"

namespace {
std::vector<HWND> close_requests;
HWND hover_wnd = nullptr;
bool real_display = false;
bool applying = false;
// The window we last asked the display to activate, until the display says
// so. Activations the display reports meanwhile for other windows are the
// late answers to requests this one overtook (a click activates a tool
// window, whose procedure hands the activation straight back): taking them
// as the user's would leave the tool window active. A request the display
// never answers stops counting after a while.
HWND qt_pending = nullptr;
QElapsedTimer qt_pending_since;
const int QT_PENDING_MS = 3000;

void note_activation_request(HWND w)
{
    qt_pending = w;
    qt_pending_since.start();
}

bool overtaken_activation(HWND w)
{
    HWND active = pl_get_active_window();
    return qt_pending && qt_pending != w && qt_pending == active && qt_pending_since.isValid() &&
           qt_pending_since.elapsed() < QT_PENDING_MS;
}

// The character a key types as the program holds it: its Windows-1252 byte,
// '?' for a character the code page lacks (as a paste has it); 0 for a key
// that types none.
uint32_t typed_char(const QString &text)
{
    if (text.toUcs4().size() != 1) return 0;
    std::string s = pl_cp1252(text);
    return s.size() == 1 ? (unsigned char)s[0] : 0;
}

int vk_from_qt(int key, const QString &text)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: case Qt::Key_AltGr: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Comma: case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Period: case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Minus: case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Equal: case Qt::Key_Plus: return VK_OEM_PLUS;
    case Qt::Key_Semicolon: case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Slash: case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash: case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return VK_OEM_7;
    default: break;
    }
    // Shifted digits of a US keyboard.
    static const char shifted[] = ")!@#$%^&*(";
    if (text.size() == 1) {
        const char *p = std::strchr(shifted, text[0].toLatin1());
        if (p && *p) return '0' + (int)(p - shifted);
    }
    // Any other key that types a character (a letter of another layout, a
    // sign, one a tool types without a key of its own) comes as a packet
    // key carrying that character.
    if (typed_char(text) >= 0x20 && !text[0].isNonCharacter() && text[0].category() != QChar::Other_Control)
        return VK_PACKET;
    return 0;
}

// Top-level windows shown since the queue last ran empty. The toolkit
// paints them once the program has (pl_qt_paint_shown): a new window
// reaches the display whole, in one pass, instead of plain first and then
// again as each of its parts is laid out and drawn.
std::vector<QPointer<QWidget>> unpainted;

// Top-level windows shown lately whose frame is not known yet. A window
// manager may frame a window after its last move, and nothing tells the
// toolkit's widget then: the display is asked at each pump for a while.
// Dialogs are left out: they keep their client area whatever the frame,
// and a dialog is moved (centred) after it shows, which tells it.
struct FRAMING {
    QPointer<QWidget> outer;
    QElapsedTimer since;
};
std::vector<FRAMING> framing;

// The frame extents the window manager gave the last window shown, of a
// window (0) and of a dialog (1).
struct FRAME {
    int l = 0, t = 0, r = 0, b = 0;
    bool known = false;
};
FRAME frame_seen[2];

bool is_dialog(HWND w) { return w->cls && w->cls->name == "#32770" && !(w->style & WS_CHILD); }
bool fixed_size(HWND w) { return is_dialog(w) && !(w->style & WS_THICKFRAME); }

// The enabled window a disabled one waits for (the modal dialog over it,
// or the one over that), as the one to activate in its place.
HWND last_active_popup(HWND w)
{
    for (HWND o : pl_all_windows())
        if (o->alive && o->owner == w && o->visible && !(o->style & WS_CHILD) && o->outer && o->outer->isWindow()) {
            if (o->enabled && (o->exstyle & WS_EX_NOACTIVATE) == 0 && !o->minimized) {
                HWND deeper = last_active_popup(o);
                return deeper ? deeper : o;
            }
            if (HWND deeper = last_active_popup(o)) return deeper;
        }
    return nullptr;
}
int client_paints[2];  // the toolkit's paints of client areas: picture, plain

class PlOuter : public QWidget {
public:
    HWND w;
    PlOuter(HWND hw, QWidget *parent, Qt::WindowFlags f) : QWidget(parent, f), w(hw)
    {
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }

    // The mouse over the menu bar or the border: the window hears it is
    // outside its client area.
    void nonclient(int hit)
    {
        if (pl_alive(w) && !pl_get_capture())
            pl_send_message(w, WM_SETCURSOR, (WPARAM)w, MAKELPARAM(hit, WM_MOUSEMOVE));
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (qobject_cast<QMenuBar *>(o) && (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove))
            nonclient(HTMENU);
        return false;
    }

protected:
    void mouseMoveEvent(QMouseEvent *) override { nonclient(HTBORDER); }
    void paintEvent(QPaintEvent *) override
    {
        if (!pl_alive(w)) return;
        if ((w->style & WS_BORDER) && w->nc_left > w->frame_l) {
            QPainter p(this);
            p.setPen(Qt::black);
            p.drawRect(0, 0, width() - 1, height() - 1);
        }
    }
    bool event(QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::ShortcutOverride:
            // Alt alone goes on up to the window, where its menu bar hears it.
            if (static_cast<QKeyEvent *>(e)->key() == Qt::Key_Alt && !isWindow()) {
                e->ignore();
                return false;
            }
            // Our accelerators and menu mnemonics come first.
            e->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto *k = static_cast<QKeyEvent *>(e);
            if (!pl_alive(w)) return true;
            int vk = vk_from_qt(k->key(), k->text());
            uint32_t chr = typed_char(k->text());
            if (vk == VK_RETURN) chr = 13;
            if (vk == VK_ESCAPE) chr = 27;
            if (vk == VK_TAB) chr = 9;
            if (vk == VK_BACK) chr = 8;
            if (vk) pl_input_key(w, e->type() == QEvent::KeyPress, vk, chr, k->isAutoRepeat() ? 1 : 0);
            return true;
        }
        case QEvent::Close:
            e->ignore();
            if (pl_alive(w)) close_requests.push_back(w);
            return true;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            if (pl_alive(w) && isWindow() && !applying) w->qt_geometry_changed = true;
            break;
        case QEvent::WindowActivate:
            if (w == qt_pending) qt_pending = nullptr;
            if (pl_alive(w) && (pl_get_active_window() != w || !w->enabled) && w->visible) {
                // the display activated us (a click on the frame, the window manager)
                w->qt_geometry_changed = true;
            }
            break;
        default: break;
        }
        return QWidget::event(e);
    }
};

class PlClient : public QWidget {
public:
    HWND w;
    PlClient(HWND hw, QWidget *parent) : QWidget(parent), w(hw)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        if (!pl_alive(w)) return;
        QPainter p(this);
        // Nothing drawn yet (a window shown before its size settled): its
        // background, without making a picture that a resize would replace.
        QRgb plain;
        if (pl_backstore_plain(w, &plain)) {
            client_paints[1]++;
            p.fillRect(e->rect(), QColor(plain));
            return;
        }
        client_paints[0]++;
        const QImage &back = pl_backstore(w);
        QRect r = e->rect() & QRect(0, 0, back.width(), back.height());
        p.drawImage(r.topLeft(), back, r);
        td_busy_note("paint", (long)r.width() * r.height());
    }
    void mouse(QMouseEvent *e, UINT msg)
    {
        if (!pl_alive(w)) return;
        QPoint g = e->globalPosition().toPoint();
        POINT pt{g.x(), g.y()};
        HWND target = w;
        if (!pl_get_capture()) {
            POINT c = pt;
            pl_screen_to_client(w, &c);
            if (c.x < 0 || c.y < 0 || c.x >= w->cw || c.y >= w->ch) target = pl_window_from_point(pt);
        }
        hover_wnd = target;
        if (msg == WM_MOUSEMOVE) {
            pl_input_mouse(target, msg, pt, true);
            return;
        }
        UINT base = 0;
        if (e->button() == Qt::LeftButton) base = WM_LBUTTONDOWN;
        else if (e->button() == Qt::RightButton) base = WM_RBUTTONDOWN;
        else if (e->button() == Qt::MiddleButton) base = WM_MBUTTONDOWN;
        if (!base) return;
        pl_input_mouse(target, base + (msg - WM_LBUTTONDOWN), pt, true);
    }
    void wheelEvent(QWheelEvent *e) override
    {
        if (!pl_alive(w)) return;
        QPoint g = e->globalPosition().toPoint();
        POINT pt{g.x(), g.y()};
        HWND target = w;
        POINT c = pt;
        pl_screen_to_client(w, &c);
        if (c.x < 0 || c.y < 0 || c.x >= w->cw || c.y >= w->ch) target = pl_window_from_point(pt);
        QPoint d = e->angleDelta();
        if (d.y()) pl_input_wheel(target, pt, d.y(), false);
        else if (d.x()) pl_input_wheel(target, pt, -d.x(), true);
        e->accept();
    }
    void mousePressEvent(QMouseEvent *e) override { mouse(e, WM_LBUTTONDOWN); }
    void mouseReleaseEvent(QMouseEvent *e) override { mouse(e, WM_LBUTTONUP); }
    void mouseDoubleClickEvent(QMouseEvent *e) override { mouse(e, WM_LBUTTONDBLCLK); }
    void mouseMoveEvent(QMouseEvent *e) override { mouse(e, WM_MOUSEMOVE); }
};

// The display's input goes nowhere in a window of ours that is disabled
// (one a modal dialog holds) or inside one, as the toolkit does for a
// disabled widget; the toolkit's own disabling would grey and repaint every
// control of the window and its menu bar at each dialog. Keys still reach
// the window itself, which hands them on as the keyboard's owner decides.
bool input_blocked(const QWidget *x, QEvent::Type t)
{
    bool key = t == QEvent::KeyPress || t == QEvent::KeyRelease;
    switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: break;
    default: return false;
    }
    if (key && dynamic_cast<const PlOuter *>(x)) return false;
    for (; x; x = x->isWindow() ? nullptr : x->parentWidget())
        if (auto *o = dynamic_cast<const PlOuter *>(x))
            if (pl_alive(o->w) && !o->w->enabled) return true;
    return false;
}

// A modifier released while another program had the keyboard never came
// as a release: the next key or click says it is up.
void release_lifted_modifiers(Qt::KeyboardModifiers m, int vk)
{
    const struct {
        int vk;
        Qt::KeyboardModifier mod;
    } mods[] = {{VK_SHIFT, Qt::ShiftModifier}, {VK_CONTROL, Qt::ControlModifier}, {VK_MENU, Qt::AltModifier}};
    for (auto &x : mods)
        if (x.vk != vk && !(m & x.mod) && (pl_async_keys()[(size_t)x.vk] & 0x80)) pl_note_key_state(x.vk, false);
}

// Keeps the key state of every key the display reports, whichever window
// gets it: the window a key comes to first is the display's (a window of
// ours, an open menu, a message box), before any modal state or pop-up
// decides where it goes or that it goes nowhere. A key released in a
// window that then drops it (a window blocked by a message box) would
// otherwise stay down for good.
class KeyWatch : public QObject {
protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && o->isWindowType()) {
            auto *k = static_cast<QKeyEvent *>(e);
            int vk = vk_from_qt(k->key(), k->text());
            if (e->type() == QEvent::KeyPress) release_lifted_modifiers(k->modifiers(), vk);
            if (vk) pl_note_key_state(vk, e->type() == QEvent::KeyPress);
        } else if (e->type() == QEvent::MouseButtonPress && o->isWindowType()) {
            release_lifted_modifiers(static_cast<QMouseEvent *>(e)->modifiers(), 0);
        }
        return o->isWidgetType() && input_blocked(static_cast<QWidget *>(o), e->type());
    }
};

QTimer *wake_timer()
{
    static QTimer *t = nullptr;
    if (!t) {
        t = new QTimer;
        t->setSingleShot(true);
    }
    return t;
}

// Owned windows stay above their owner when it comes to the top: a window
// manager keeps transient windows so, a display without one does not.
void raise_owned(HWND w)
{
    for (HWND o : pl_all_windows())
        if (o->alive && o->owner == w && o->visible && o->outer && o->outer->isWindow()) {
            o->outer->raise();
            raise_owned(o);
        }
}

// The frame the display reports (margins m) taken in: true when the window
// was laid out again for it, as it differs from the one it was laid out with
// (none, or the last window's).
bool take_frame(HWND w, const QMargins &m)
{
    int fl = m.left(), ft = m.top(), fr = m.right(), fb = m.bottom();
    if (m.isNull()) return false;
    if (real_display && pl_qt_framed(w->style)) frame_seen[is_dialog(w) ? 1 : 0] = FRAME{fl, ft, fr, fb, true};
    if ((fl == w->frame_l && ft == w->frame_t && fr == w->frame_r && fb == w->frame_b) || w->outer->isMaximized() ||
        w->outer->isMinimized()) {
        w->frame_known = true;
        return false;
    }
    int dw = fl + fr - w->frame_l - w->frame_r, dh = ft + fb - w->frame_t - w->frame_b;
    w->frame_l = fl, w->frame_t = ft, w->frame_r = fr, w->frame_b = fb;
    w->frame_known = true;
    if (w->client_sized) {
        // A dialog keeps its client area and its centre.
        w->rect = RECT{w->rect.left - dw / 2, w->rect.top - dh / 2, w->rect.right + dw - dw / 2,
                       w->rect.bottom + dh - dh / 2};
        pl_window_resized(w, w->cw, w->ch, false);
        pl_qt_sync_geometry(w);
        return true;
    }
    // Any other window keeps the outer size it was given (saved
    // placements would grow otherwise).
    int cw = std::max(0, w->rect.right - w->rect.left - w->frame_l - w->frame_r);
    int ch = std::max(0, w->rect.bottom - w->rect.top - w->frame_t - w->frame_b - w->bar_h);
    pl_window_resized(w, cw, ch, false);
    pl_qt_sync_geometry(w);
    if (pl_alive(w)) pl_send_message(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->cw, w->ch));
    return true;
}

// The frame as the display has it now: the widget's own copy is renewed
// only at a move, and a window the window manager frames after its last
// move would be taken for its client area.
QMargins display_frame(HWND w)
{
    return w->outer->windowHandle() ? w->outer->windowHandle()->frameMargins() : QMargins();
}

// The window's rectangle: its client area with the frame around it, the
// display's, or while it reports none the one it was laid out with, so that
// what is saved of it gives the same window back.
RECT outer_rect(HWND w, const QRect &g, QMargins m)
{
    if (m.isNull()) m = QMargins(w->frame_l, w->frame_t, w->frame_r, w->frame_b);
    return RECT{g.left() - m.left(), g.top() - m.top(), g.right() + 1 + m.right(), g.bottom() + 1 + m.bottom()};
}

void sync_from_qt(HWND w)
{
    w->qt_geometry_changed = false;
    if (!w->outer || !w->outer->isWindow()) return;
    QRect g = w->outer->geometry();
    QMargins m = display_frame(w);
    if (take_frame(w, m)) return;
    if (fixed_size(w) && w->outer->isMinimized() && w->visible) {
        // A dialog is not minimised (a window manager that offers it anyway
        // would hide the program with it): it comes back as it was.
        applying = true;
        w->outer->showNormal();
        applying = false;
        if (pl_get_active_window() == w) pl_qt_activate(w);
        return;
    }
    bool was_min = w->minimized;
    w->maximized = w->outer->isMaximized();
    w->minimized = w->outer->isMinimized();
    RECT nr = outer_rect(w, g, m);
    bool moved = nr.left != w->rect.left || nr.top != w->rect.top;
    w->rect = nr;
    int bl = 0, bt = 0;
    if ((w->style & WS_BORDER) && (w->style & WS_CAPTION) != WS_CAPTION && !w->frame_t) bl = bt = 1;
    int sr = 0, sb = 0;
    pl_scroll_nonclient(w, &sr, &sb);
    int cw = std::max(0, g.width() - 2 * bl - sr), ch = std::max(0, g.height() - w->bar_h - 2 * bt - sb);
    applying = true;
    if (w->bar) w->bar->setGeometry(0, 0, g.width(), w->bar_h);
    if (w->client) w->client->setGeometry(bl, w->bar_h + bt, cw, ch);
    pl_scroll_place(w);
    applying = false;
    bool sized = cw != w->cw || ch != w->ch || was_min != w->minimized;
    if (w->minimized) {
        if (!was_min)
            pl_send_message(w, WM_SIZE, SIZE_MINIMIZED, 0);
    } else if (sized) {
        pl_window_resized(w, cw, ch, false);
        if (pl_alive(w)) pl_send_message(w, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELPARAM(cw, ch));
    }
    if (moved && pl_alive(w)) {
        POINT o = pl_client_origin(w);
        pl_send_message(w, WM_MOVE, 0, MAKELPARAM(o.x, o.y));
    }
    if (!pl_alive(w) || !w->outer || !w->outer->isActiveWindow()) return;
    // The window manager restacked on activating it: what it owns (a
    // dialog's preview) goes back above it.
    if (real_display && w->enabled) raise_owned(w);
    // A window a modal dialog holds hands the activation (a click on it, a
    // restore) to that dialog, so the keys stay there.
    HWND popup = w->enabled ? nullptr : last_active_popup(w);
    // A window that takes no activation (a tool window) that the display
    // activated on its own hands it to its owner, which keeps the keys.
    if (!popup && (w->exstyle & WS_EX_NOACTIVATE) && pl_alive(w->owner) && w->owner->visible)
        popup = w->owner->enabled ? w->owner : last_active_popup(w->owner);
    if (popup && pl_get_active_window() == popup) pl_qt_activate(popup);
    else if (popup) pl_set_active_window(popup);
    else if (pl_get_active_window() != w && !overtaken_activation(w)) pl_set_active_window(w);
}
}  // namespace

void pl_ensure_app()
{
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "plnr";
    static char *argv[] = {name, nullptr};
    pl_init(argc, argv);
}

void pl_init(int argc, char **argv)
{
    if (QApplication::instance()) return;
    // The program moves the cursor and places tool windows: X11 allows it.
    if (std::getenv("DISPLAY") && *std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int s_argc;
    static std::vector<char *> s_argv;
    s_argc = argc;
    s_argv.assign(argv, argv + argc);
    s_argv.push_back(nullptr);
    auto *app = new QApplication(s_argc, s_argv.data());
    // The toolkit takes the user's locale as it starts; the program's numbers
    // (dialogs, settings, project and export files) keep the '.' whatever
    // the desktop's language.
    std::setlocale(LC_NUMERIC, "C");
    app->setQuitOnLastWindowClosed(false);
    app->installEventFilter(new KeyWatch);
    // The raster engine hands every fill of 96 rows or more to the global
    // thread pool and waits for it: the scroll bars' grooves alone made a
    // start create a thread per core. One helper does for the window's
    // fills, and costs a loaded machine no switching between many.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QString p = QGuiApplication::platformName();
    real_display = p != "offscreen" && p != "minimal";
}

bool pl_qt_framed(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME); }

void pl_qt_frame_estimate(bool dialog, int *l, int *t, int *r, int *b)
{
    const FRAME &f = frame_seen[dialog ? 1 : 0].known ? frame_seen[dialog ? 1 : 0] : frame_seen[dialog ? 0 : 1];
    *l = f.l, *t = f.t, *r = f.r, *b = f.b;
}

void pl_qt_set_modal(HWND w, HWND owner)
{
    // Over a frameless owner (the installer's backdrop) the toolkit's
    // blocking has been seen to swallow keys the dialog should get.
    if (owner && !pl_qt_framed(owner->style)) return;
    if (w->outer && w->outer->isWindow() && !w->outer->isVisible())
        w->outer->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
}

void pl_qt_create(HWND w)
{
    pl_ensure_app();
    bool child = (w->style & WS_CHILD) && w->parent;
    QWidget *parent = nullptr;
    Qt::WindowFlags f;
    bool dialog = false;
    if (child) {
        parent = w->parent->client;
    } else {
        dialog = is_dialog(w);
        if (w->owner && w->owner->outer) parent = w->owner->outer;
        f = dialog ? Qt::Dialog : parent ? Qt::Tool : Qt::Window;
        if (!pl_qt_framed(w->style)) f |= Qt::FramelessWindowHint;
        else if (dialog && !(w->style & WS_THICKFRAME)) {
            // fixed size: the window manager offers closing only (and help)
            f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (w->style & DS_CONTEXTHELP) f |= Qt::WindowContextHelpButtonHint;
        }
        // A window a dialog owns (its preview) stays on top: a window
        // manager stacks a modal dialog above every other window of the
        // program, those it owns too.
        if ((w->exstyle & WS_EX_TOPMOST) || (!dialog && w->owner && is_dialog(w->owner)))
            f |= Qt::WindowStaysOnTopHint;
        // Nor does a window manager give the keyboard to a window that
        // takes no activation (at its first show, after another closes).
        if (w->exstyle & WS_EX_NOACTIVATE) f |= Qt::WindowDoesNotAcceptFocus;
    }
    auto *outer = new PlOuter(w, parent, f);
    w->outer = outer;
    // A child shows only when it is shown itself: left alone, the toolkit
    // would show it with its parent (a template's hidden control too).
    if (child) outer->hide();
    if (!child) {
        outer->setWindowTitle(pl_qstring(w->text));
        if (w->cls->wc.hIcon) {
            extern QIcon pl_qicon(HICON);
            outer->setWindowIcon(pl_qicon(w->cls->wc.hIcon));
        }
        // Laid out with the frame the window manager gave the last window
        // of its kind, so that the window is placed and sized rightly before
        // its own frame is known.
        if (pl_qt_framed(w->style)) pl_qt_frame_estimate(dialog, &w->frame_l, &w->frame_t, &w->frame_r, &w->frame_b);
    }
    w->client = new PlClient(w, outer);
    w->bar_h = 0;
    if (w->menu && !child) {
        w->bar = pl_new_menu_bar(outer);
        pl_menu_rebuild_bar(w);
        w->bar_h = w->bar->sizeHint().height();
    }
    w->client->show();
    if (w->bar) w->bar->show();
}

void pl_qt_destroy(HWND w)
{
    if (hover_wnd == w) hover_wnd = nullptr;
    if (qt_pending == w) qt_pending = nullptr;
    if (!w->outer) return;
    QWidget *o = w->outer;
    w->outer = nullptr;
    w->client = nullptr;
    w->bar = nullptr;
    o->hide();
    static_cast<PlOuter *>(o)->w = nullptr;
    for (QObject *c : o->findChildren<QObject *>()) {
        if (auto *pc = dynamic_cast<PlClient *>(c)) pc->w = nullptr;
        if (auto *po = dynamic_cast<PlOuter *>(c)) po->w = nullptr;
    }
    o->deleteLater();
}

void pl_qt_sync_geometry(HWND w)
{
    if (!w->outer) return;
    applying = true;
    int W = w->rect.right - w->rect.left, H = w->rect.bottom - w->rect.top;
    if (w->outer->isWindow()) {
        if (!w->maximized && !w->minimized) {
            // The client's place and size: the frame, known or estimated, around it.
            QRect g(w->rect.left + w->frame_l, w->rect.top + w->frame_t, std::max(1, W - w->frame_l - w->frame_r),
                    std::max(1, H - w->frame_t - w->frame_b));
            if (fixed_size(w)) w->outer->setFixedSize(g.size());
            w->outer->setGeometry(g);
        }
    } else {
        w->outer->setGeometry(w->rect.left, w->rect.top, W, H);
    }
    int ow = std::max(0, W - w->frame_l - w->frame_r);
    if (w->bar) w->bar->setGeometry(0, 0, ow, w->bar_h);
    int cw = std::max(0, W - w->nc_left - w->nc_right), ch = std::max(0, H - w->nc_top - w->nc_bottom);
    w->client->setGeometry(w->nc_left - w->frame_l, w->nc_top - w->frame_t, cw, ch);
    pl_scroll_place(w);
    applying = false;
}

void pl_qt_sync_visible(HWND w, bool activate)
{
    if (!w->outer) return;
    applying = true;
    if (!w->visible) {
        w->outer->hide();
    } else if (!w->outer->isWindow()) {
        w->outer->show();
    } else if (w->owner && w->owner->outer && !w->owner->outer->isVisible()) {
        // An owned window shown before its owner (a dialog's preview made
        // while the dialog is built) comes up with the owner: a window
        // manager keeps it above an owner it already manages only.
    } else {
        w->outer->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
        if (!w->outer->isVisible() && w->outer->updatesEnabled()) {
            w->outer->setUpdatesEnabled(false);
            unpainted.push_back(w->outer);
        }
        if (!w->outer->isVisible() && real_display && !w->frame_known && pl_qt_framed(w->style) && !is_dialog(w)) {
            framing.push_back(FRAMING{w->outer, QElapsedTimer()});
            framing.back().since.start();
        }
        if (w->minimized) w->outer->showMinimized();
        else if (w->maximized) w->outer->showMaximized();
        else w->outer->showNormal();
        if (activate && real_display) {
            w->outer->raise();
            raise_owned(w);
            w->outer->activateWindow();
            note_activation_request(w);
        }
        w->qt_geometry_changed = true;
        applying = false;
        for (HWND o : std::vector<HWND>(pl_all_windows()))
            if (pl_alive(o) && o->owner == w && o->visible && o->outer && !o->outer->isVisible()) {
                pl_qt_sync_visible(o, false);
                // a window manager puts a window shown without activation
                // below the active one
                if (real_display && o->outer) o->outer->raise();
            }
    }
    applying = false;
}

bool pl_qt_input_reaches(HWND w)
{
    return pl_alive(w) && w->client && !input_blocked(w->client, QEvent::MouseButtonPress);
}

void pl_qt_sync_title(HWND w)
{
    if (w->outer && w->outer->isWindow()) w->outer->setWindowTitle(pl_qstring(w->text));
}

void pl_qt_update(HWND w, const QRect &r)
{
    if (w->client && !r.isEmpty()) w->client->update(r);
}

void pl_qt_activate(HWND w)
{
    if (real_display && w->outer && w->outer->isVisible()) {
        w->outer->raise();
        raise_owned(w);
        w->outer->activateWindow();
        note_activation_request(w);
    }
}

void pl_qt_set_capture(HWND w, bool on)
{
    if (!real_display || !w->client) return;
    if (on) w->client->grabMouse();
    else w->client->releaseMouse();
}

void pl_qt_apply_cursor(HCURSOR c)
{
    extern QCursor pl_qcursor(HCURSOR);
    HWND w = pl_get_capture();
    if (!w) w = hover_wnd;
    if (pl_alive(w) && w->client) w->client->setCursor(pl_qcursor(c));
}

bool pl_qt_menu_active()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr;
}

int pl_qt_client_paints(bool plain) { return client_paints[plain ? 1 : 0]; }

void pl_qt_paint_shown()
{
    if (unpainted.empty()) return;
    std::vector<QPointer<QWidget>> shown;
    shown.swap(unpainted);
    for (auto &q : shown)
        if (q) {
            q->setUpdatesEnabled(true);
            q->repaint();
        }
}

void pl_qt_pump(bool wait, int ms)
{
    pl_ensure_app();
    if (wait) {
        QTimer *t = wake_timer();
        t->start(std::max(1, ms));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        t->stop();
    } else {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // What a long drawing put on a window so far is shown while it goes on,
    // at a screen's pace rather than at every look at the queue: each push
    // repaints the whole window.
    static QElapsedTimer shown;
    bool show_drawing = !shown.isValid() || shown.elapsed() >= 20;
    if (show_drawing) shown.start();
    for (size_t i = 0; i < framing.size();) {
        PlOuter *o = static_cast<PlOuter *>(framing[i].outer.data());
        HWND w = o ? o->w : nullptr;
        if (!pl_alive(w) || w->frame_known || framing[i].since.elapsed() > 5000) {
            framing.erase(framing.begin() + (ptrdiff_t)i);
            continue;
        }
        // Only the frame is taken in: the rest of a sync (activation) is
        // for what the display changed.
        QMargins m = display_frame(w);
        if (!m.isNull() && !take_frame(w, m)) w->rect = outer_rect(w, o->geometry(), m);
        i++;
    }
    for (HWND w : std::vector<HWND>(pl_all_windows())) {
        if (!pl_alive(w)) continue;
        if (w->qt_geometry_changed) sync_from_qt(w);
        if (!pl_alive(w)) continue;
        if (w->bar_dirty && !pl_qt_menu_active()) pl_menu_rebuild_bar(w);
        if (w->open_dcs > 0 && show_drawing) pl_qt_update(w, QRect(0, 0, w->cw, w->ch));
    }
    std::vector<HWND> closes;
    closes.swap(close_requests);
    for (HWND w : closes)
        if (pl_alive(w) && w->enabled) pl_send_message(w, WM_SYSCOMMAND, SC_CLOSE, 0);
}
