// Buttons: push buttons, check boxes (two and three states), radio buttons
// and group boxes.
#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "platform/dialog_qt.h"

namespace {
// A group box as the system draws it: an etched frame with the title set
// into its top line.
class GroupFrame : public QWidget {
public:
    QString title;
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QFontMetrics fm(font());
        // The top line runs through the middle of the title: with a font 16 high it lies at 8.
        int top = fm.height() / 2;
        // drawRect covers one pixel more than the width it is given. In a widget 100 wide the grey
        // frame spans columns 0 to 98 and the white copy, shifted by one, 1 to 99, so both fit.
        QRect r(0, top, width() - 2, height() - top - 2);
        p.setPen(QColor(160, 160, 160));
        p.drawRect(r);
        p.setPen(Qt::white);
        p.drawRect(r.translated(1, 1));
        if (title.isEmpty()) return;
        int tw = fm.size(Qt::TextShowMnemonic, title).width();
        QRect tr(6, 0, tw + 4, fm.height());
        // Clears the frame line behind the title; the 4 extra pixels leave a small gap at both
        // ends of the text.
        p.fillRect(tr, palette().window());
        p.setPen(palette().windowText().color());
        p.drawText(tr, Qt::AlignCenter | Qt::TextShowMnemonic, title);
    }
};

// Read from the window style on each call, because BM_SETSTYLE can change the type after the
// widget is made.
DWORD type_of(HWND h) { return (DWORD)pl_get_window_long(h, GWL_STYLE) & BS_TYPEMASK; }
bool is_radio(DWORD t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }
bool is_check(DWORD t) { return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE; }

// Push buttons and group boxes have no check state and report BST_UNCHECKED.
int get_check(pl_ctl *c)
{
    if (auto *cb = qobject_cast<QCheckBox *>(c->w)) {
        Qt::CheckState s = cb->checkState();
        return s == Qt::Checked ? BST_CHECKED : s == Qt::PartiallyChecked ? BST_INDETERMINATE : BST_UNCHECKED;
    }
    if (auto *rb = qobject_cast<QRadioButton *>(c->w)) return rb->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    return BST_UNCHECKED;
}

void set_check(pl_ctl *c, int v)
{
    // While quiet is above zero the click handler ignores Qt's signals. It is a count, so nested
    // changes do not end the silence early.
    ++c->quiet;
    if (auto *cb = qobject_cast<QCheckBox *>(c->w))
        cb->setCheckState(v == BST_CHECKED ? Qt::Checked : v == BST_INDETERMINATE ? Qt::PartiallyChecked : Qt::Unchecked);
    if (auto *rb = qobject_cast<QRadioButton *>(c->w)) rb->setChecked(v == BST_CHECKED);
    --c->quiet;
}

// An automatic radio button checks itself and clears the others of its group.
void check_in_group(HWND h)
{
    HWND parent = pl_get_parent(h);
    HWND kids[512];
    // Keeps the loops inside kids even when the returned count is larger than the array.
    int n = std::min(pl_get_children(parent, kids, 512), 512);
    int me = -1;
    for (int i = 0; i < n; ++i)
        if (kids[i] == h) me = i;
    if (me < 0) return;
    // The group runs from the nearest WS_GROUP control at or before h up to the next one. With
    // WS_GROUP on children 2 and 6, a click on child 4 covers 2 to 5.
    int first = me;
    while (first > 0 && !(pl_get_window_long(kids[first], GWL_STYLE) & WS_GROUP)) --first;
    for (int i = first; i < n; ++i) {
        // The first control normally carries WS_GROUP itself, so the test starts after it.
        if (i > first && (pl_get_window_long(kids[i], GWL_STYLE) & WS_GROUP)) break;
        pl_ctl *o = pl_ctl_of(kids[i]);
        if (!o || o->kind != DLGK_RADIOBUTTON) continue;
        // Plain radio buttons in the group keep their state, as the program sets those itself.
        if (type_of(kids[i]) != BS_AUTORADIOBUTTON) continue;
        set_check(o, kids[i] == h ? BST_CHECKED : BST_UNCHECKED);
    }
}

// A click as the user makes it: the state changes as the style says, then
// the parent hears BN_CLICKED.
void clicked(pl_ctl *c, int before)
{
    HWND h = c->hwnd;
    DWORD t = type_of(h);
    if (t == BS_AUTORADIOBUTTON) check_in_group(h);
    else if (t == BS_AUTOCHECKBOX) set_check(c, before == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    else if (t == BS_AUTO3STATE)
        set_check(c, before == BST_UNCHECKED ? BST_CHECKED : before == BST_CHECKED ? BST_INDETERMINATE : BST_UNCHECKED);
    else if (is_check(t) || is_radio(t)) set_check(c, before);  // the procedure decides
    // This comes last because the parent's handler may destroy the button; c is not used after it.
    pl_ctl_notify(h, BN_CLICKED);
}

void create(pl_ctl *c, HWND h)
{
    DWORD t = type_of(h);
    QString text = pl_qstring(h->text);
    QAbstractButton *b = nullptr;
    if (t == BS_GROUPBOX) {
        auto *g = new GroupFrame;
        g->title = pl_ctl_label(h->text, true);
        // The frame lies over the area of the controls it surrounds, so it must let mouse events
        // through. It has no click handler either, hence the early return.
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        c->kind = DLGK_GROUPBOX;
        pl_ctl_host(c, g);
        return;
    }
    if (is_check(t)) {
        auto *cb = new QCheckBox(text);
        cb->setTristate(t == BS_3STATE || t == BS_AUTO3STATE);
        b = cb;
        c->kind = cb->isTristate() ? DLGK_3STATE : DLGK_CHECKBOX;
    } else if (is_radio(t)) {
        auto *rb = new QRadioButton(text);
        // Qt would otherwise group radio buttons by their parent widget. Here check_in_group
        // decides by WS_GROUP, and the program must also be able to clear a lone button.
        rb->setAutoExclusive(false);
        b = rb;
        c->kind = DLGK_RADIOBUTTON;
    } else {
        auto *pb = new QPushButton(text);
        pb->setAutoDefault(false);
        pb->setDefault(t == BS_DEFPUSHBUTTON);
        b = pb;
        c->kind = t == BS_DEFPUSHBUTTON ? DLGK_DEFPUSHBUTTON : DLGK_PUSHBUTTON;
    }
    // Qt makes a shortcut from the '&' in the text, and it would act beside the program's own key
    // handling. setText makes it anew, so WM_SETTEXT clears it again.
    b->setShortcut(QKeySequence());
    b->setFocusPolicy(Qt::ClickFocus);
    pl_ctl_host(c, b);
    // Qt changed the state already when this arrives; we put the old one
    // back and let the style decide.
    QObject::connect(b, &QAbstractButton::clicked, [h](bool) {
        // Looked up again from the handle, since the control may be gone by the time the signal
        // arrives.
        pl_ctl *c = pl_ctl_of(h);
        if (!c || c->quiet) return;
        int now = get_check(c);
        DWORD t = type_of(h);
        int before = now;
        // A two-state box has just flipped, so its earlier state is the opposite: checked now
        // means it was unchecked.
        if (t == BS_AUTOCHECKBOX || t == BS_CHECKBOX) before = now == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        else if (t == BS_AUTO3STATE || t == BS_3STATE)
            before = now == BST_CHECKED ? BST_UNCHECKED : now == BST_INDETERMINATE ? BST_CHECKED : BST_INDETERMINATE;
        else if (is_radio(t)) before = now == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        clicked(c, before);
    });
}

LRESULT button_message(pl_ctl *c, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND h = c->hwnd;
    // Null for a group box, whose widget is no QAbstractButton, and during WM_CREATE, before the
    // widget exists.
    auto *b = qobject_cast<QAbstractButton *>(c->w);
    switch (msg) {
    case WM_CREATE: create(c, h); return 0;
    case WM_SETTEXT: {
        // The default procedure must run first, as the new text is then read back from h->text.
        LRESULT r = pl_def_window_proc(h, msg, wp, lp);
        if (b) b->setText(pl_qstring(h->text)), b->setShortcut(QKeySequence());
        if (c->kind == DLGK_GROUPBOX) {
            static_cast<GroupFrame *>(c->w)->title = pl_ctl_label(h->text, true);
            c->w->update();
        }
        return r;
    }
    case BM_GETCHECK: return get_check(c);
    case BM_SETCHECK: set_check(c, (int)wp); return 0;
    case BM_GETSTATE: return get_check(c) | (b && b->isDown() ? BST_PUSHED : 0) | (pl_get_focus() == h ? BST_FOCUS : 0);
    case BM_SETSTATE: if (b) b->setDown(wp != 0); return 0;
    case BM_SETSTYLE: {
        DWORD s = (DWORD)pl_get_window_long(h, GWL_STYLE);
        // Replaces just the type bits and keeps the rest of the style. The widget and c->kind stay
        // as they were created.
        pl_set_window_long(h, GWL_STYLE, (s & ~(DWORD)BS_TYPEMASK) | ((DWORD)wp & BS_TYPEMASK));
        if (auto *pb = qobject_cast<QPushButton *>(c->w)) pb->setDefault((wp & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        return 0;
    }
    case BM_CLICK:
        if (!b || !pl_is_window_enabled(h)) return 0;
        // Moving the focus sends messages whose handlers may destroy the button, so it is checked
        // again before the click.
        if (c->kind != DLGK_GROUPBOX && pl_get_focus() != h && pl_is_window_visible(h)) pl_set_focus(h);
        // Qt has not touched the state on this path, so the current state is the one before the
        // click. A checked automatic box becomes unchecked.
        if (pl_alive(h)) clicked(c, get_check(c));
        return 0;
    case WM_GETDLGCODE: {
        DWORD t = type_of(h);
        if (t == BS_GROUPBOX) return 0x100;  // static-like: never a tab stop of its own
        return 0;
    }
    case WM_KEYDOWN:
    case WM_CHAR:
        return 0;  // space is taken on release, like the system's buttons
    case WM_KEYUP:
        // Going through BM_CLICK gives the space key the same enabled test and focus step as a
        // click sent by the program.
        if (wp == VK_SPACE) pl_send_message(h, BM_CLICK, 0, 0);
        return 0;
    case WM_LBUTTONDOWN:
        // The focus moves before Qt sees the press. The control is then looked up afresh, because
        // the focus handlers may have removed it.
        if (c->kind != DLGK_GROUPBOX && pl_get_focus() != h) pl_set_focus(h);
        if (pl_alive(h) && pl_ctl_of(h)) pl_ctl_forward_input(pl_ctl_of(h), msg, wp, lp);
        return 0;
    default: break;
    }
    return pl_ctl_default(c, msg, wp, lp);
}
}  // namespace

LRESULT pl_button_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    return pl_ctl_dispatch(h, msg, wp, lp, DLGK_PUSHBUTTON, button_message);
}
