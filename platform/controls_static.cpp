// Statics: text, icons and bitmaps.
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QPixmap>

#include "platform/dialog_qt.h"
#include "platform/gdi_impl.h"

// Gives the STATIC window class its look and message handling on top of a QLabel. Messages enter
// through pl_static_proc, which passes static_message to the shared dispatcher. WM_CREATE chooses
// the label's setup from the type bits of the style and hosts it; later text and image messages
// update that same widget. The style is read again when text, pictures or clicks are handled, so
// those steps follow a style changed after creation.
QIcon pl_qicon(HICON);

namespace {
DWORD type_of(HWND h) { return (DWORD)pl_get_window_long(h, GWL_STYLE) & SS_TYPEMASK; }

// A label shows its "&" mnemonic underlined, as buttons do; with
// SS_NOPREFIX an "&" is just a character.
class PrefixLabel : public QLabel {
public:
    bool prefix = true;

protected:
    void paintEvent(QPaintEvent *e) override
    {
        // Image labels have no text, so their pixmap is painted by QLabel here. Rich text also
        // goes this way, because drawItemText would print its markup as characters.
        if (!prefix || text().isEmpty() || textFormat() == Qt::RichText) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter p(this);
        drawFrame(&p);
        int flags = (int)alignment() | (wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextShowMnemonic;
        style()->drawItemText(&p, contentsRect(), flags, palette(), isEnabled(), text(), foregroundRole());
    }
};

void show_text(pl_ctl *c)
{
    auto *l = dynamic_cast<PrefixLabel *>(c->w);
    if (!l) return;
    DWORD s = (DWORD)pl_get_window_long(c->hwnd, GWL_STYLE);
    l->prefix = !(s & SS_NOPREFIX);
    l->setText(pl_ctl_label(c->hwnd->text, true));
    l->update();
}

void show_image(pl_ctl *c)
{
    auto *l = qobject_cast<QLabel *>(c->w);
    if (!l || !c->image) return;
    if (type_of(c->hwnd) == SS_ICON) l->setPixmap(pl_qicon((HICON)c->image).pixmap(32, 32));
    else if (c->image->type == OBJ_BITMAP) l->setPixmap(QPixmap::fromImage(c->image->image));
}


LRESULT static_message(pl_ctl *c, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND h = c->hwnd;
    switch (msg) {
    case WM_CREATE: {
        DWORD s = (DWORD)pl_get_window_long(h, GWL_STYLE), t = s & SS_TYPEMASK;
        auto *l = new PrefixLabel;
        // Without SS_NOTIFY the label lets mouse events pass through it. This is settled once, at
        // creation.
        l->setAttribute(Qt::WA_TransparentForMouseEvents, !(s & SS_NOTIFY));
        if (s & SS_SUNKEN) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (t == SS_ICON || t == SS_BITMAP) {
            c->kind = t == SS_ICON ? DLGK_ICON : DLGK_BITMAP;
            // For picture types the window text is not shown: it is the name of the icon or bitmap
            // to load.
            c->image = t == SS_ICON ? (HGDIOBJ)pl_load_icon(h->text.c_str()) : (HGDIOBJ)pl_load_bitmap(h->text.c_str());
            l->setAlignment((s & SS_CENTERIMAGE) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
            // Hosting comes before show_image, which looks for the label in c->w and does nothing
            // if it finds none there.
            pl_ctl_host(c, l);
            show_image(c);
            return 0;
        }
        if (t == SS_BLACKFRAME || t == SS_WHITEFRAME) {
            // A one-pixel outline in black or white, nothing inside.
            c->kind = DLGK_LTEXT;
            l->setFrameStyle(QFrame::Box | QFrame::Plain);
            l->setLineWidth(1);
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, t == SS_BLACKFRAME ? Qt::black : Qt::white);
            l->setPalette(pal);
            pl_ctl_host(c, l);
            return 0;
        }
        c->kind = t == SS_CENTER ? DLGK_CTEXT : t == SS_RIGHT ? DLGK_RTEXT : DLGK_LTEXT;
        Qt::Alignment a = t == SS_CENTER ? Qt::AlignHCenter : t == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
        l->setAlignment(a | ((s & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
        l->setWordWrap(true);
        l->setContentsMargins(0, 0, 0, 0);
        l->setIndent(0);
        pl_ctl_host(c, l);
        show_text(c);
        return 0;
    }
    case WM_SETTEXT: {
        // The default procedure runs first because show_text takes the string from the window's
        // own text, not from lp.
        LRESULT r = pl_def_window_proc(h, msg, wp, lp);
        show_text(c);
        return r;
    }
    case STM_SETICON:
    case STM_SETIMAGE: {
        // The previous handle goes back to the sender and is not freed here. STM_SETICON carries
        // the new one in wp, STM_SETIMAGE in lp.
        HGDIOBJ old = c->image;
        c->image = (HGDIOBJ)(msg == STM_SETICON ? wp : lp);
        show_image(c);
        return (LRESULT)old;
    }
    case STM_GETICON:
    case STM_GETIMAGE: return (LRESULT)c->image;
    case WM_GETDLGCODE: return 0x100;  // DLGC_STATIC
    case WM_LBUTTONDOWN:
        if ((DWORD)pl_get_window_long(h, GWL_STYLE) & SS_NOTIFY) pl_ctl_notify(h, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if ((DWORD)pl_get_window_long(h, GWL_STYLE) & SS_NOTIFY) pl_ctl_notify(h, STN_DBLCLK);
        return 0;
    case WM_SETFOCUS: return 0;
    default: break;
    }
    return pl_ctl_default(c, msg, wp, lp);
}
}  // namespace

LRESULT pl_static_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    return pl_ctl_dispatch(h, msg, wp, lp, DLGK_LTEXT, static_message);
}
