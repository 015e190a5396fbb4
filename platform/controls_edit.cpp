// Edits: single-line (QLineEdit) and multi-line (QPlainTextEdit). The text
// the program sees is Windows-1252 with CR LF line ends.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <cstring>
#include <memory>

#include "platform/dialog_qt.h"

namespace {
// Runs the edit control on a Qt text widget and converts between the widget's text and the
// program's. edit_message answers from the widget or leaves the message to pl_ctl_default. Typed
// characters must pass accept_char before they are played to the widget, whose textChanged signal
// then marks the record as modified and sends EN_CHANGE. set_text, set_sel and create raise
// c->quiet while they change the widget, so that these handlers do not take the change for the
// user's. The widget exists only once WM_CREATE has run create.
DWORD style_of(HWND h) { return (DWORD)pl_get_window_long(h, GWL_STYLE); }
// The sunken frame is the widget's; a plain WS_BORDER is the window's thin line.
bool framed(HWND h) { return pl_get_window_long(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE; }
// Both this and multi cast c->w, so at most one of them gives a pointer, and neither does before
// create has run. Callers can therefore test one after the other.
QLineEdit *line(pl_ctl *c) { return qobject_cast<QLineEdit *>(c->w); }
QPlainTextEdit *multi(pl_ctl *c) { return qobject_cast<QPlainTextEdit *>(c->w); }

QString text_of(pl_ctl *c)
{
    if (auto *l = line(c)) return l->text();
    if (auto *m = multi(c)) return m->toPlainText();
    return QString();
}

std::string program_text(pl_ctl *c)
{
    QString t = text_of(c);
    // The widget holds one character per line break and the program sees two, so two lines of one
    // letter each have length 4.
    if (multi(c)) t.replace("\n", "\r\n");
    return pl_cp1252(t);
}

void set_text(pl_ctl *c, const char *s)
{
    QString t = pl_qstring(s ? s : "");
    t.replace("\r\n", "\n");
    // With quiet raised the textChanged handler does nothing, so modified ends up false and the
    // parent gets a single EN_CHANGE, even for equal text.
    ++c->quiet;
    if (auto *l = line(c)) l->setText(t);
    if (auto *m = multi(c)) m->setPlainText(t);
    --c->quiet;
    c->modified = false;
    pl_ctl_notify(c->hwnd, EN_CHANGE);
}

struct pl_ctl_quiet {
    pl_ctl *c;
    explicit pl_ctl_quiet(pl_ctl *ctl) : c(ctl) { ++c->quiet; }
    ~pl_ctl_quiet() { --c->quiet; }
};

// The selection of an edit changes only by the program's messages and the
// user's input, as the program expects: the toolkit drops it on its own when
// the widget loses the focus and when the dialog is first shown on a
// display, and it is put back then.
void keep_selection(pl_ctl *c, QLineEdit *l)
{
    struct Kept {
        int start = -1, length = 0;
        QString text;
    };
    auto kept = std::make_shared<Kept>();
    QObject::connect(l, &QLineEdit::selectionChanged, l, [c, l, kept]() {
        // A selection lost with the text unchanged, and with neither the program nor played input
        // at work, is put back. If the text differs, the old positions no longer fit.
        if (!l->hasSelectedText() && !c->quiet && !pl_ctl_playing_input() && kept->start >= 0 &&
            l->text() == kept->text) {
            pl_ctl_quiet q(c);
            l->setSelection(kept->start, kept->length);
            return;
        }
        // Any other change becomes the state to keep: "ell" selected in "hello" is stored as start
        // 1 and length 3, no selection as start -1.
        kept->start = l->hasSelectedText() ? l->selectionStart() : -1;
        kept->length = (int)l->selectedText().size();
        kept->text = l->text();
    });
}

void get_sel(pl_ctl *c, int *a, int *b)
{
    if (auto *l = line(c)) {
        if (l->hasSelectedText()) {
            *a = l->selectionStart();
            *b = *a + (int)l->selectedText().size();
        } else
            *a = *b = l->cursorPosition();
    } else if (auto *m = multi(c)) {
        QTextCursor k = m->textCursor();
        *a = k.selectionStart();
        *b = k.selectionEnd();
    } else
        *a = *b = 0;
}

void set_sel(pl_ctl *c, int a, int b)
{
    // Otherwise setCursorPosition would drop the old selection and keep_selection would put it
    // straight back.
    pl_ctl_quiet q(c);
    int n = (int)text_of(c).size();
    if (a == -1) {  // no selection: the caret stays
        int x, y;
        get_sel(c, &x, &y);
        a = b = y;
    }
    // A negative or too large end means the end of the text: 0 and -1 on five characters select
    // everything, while 7 and 9 just put the caret at 5.
    if (b < 0 || b > n) b = n;
    a = std::max(0, std::min(a, n));
    if (auto *l = line(c)) {
        l->setCursorPosition(a);
        if (b != a) l->setSelection(a, b - a);
    } else if (auto *m = multi(c)) {
        QTextCursor k = m->textCursor();
        k.setPosition(a);
        k.setPosition(b, QTextCursor::KeepAnchor);
        m->setTextCursor(k);
    }
}

// Zero or less stands for the default. Only typing is held to this limit; text set by the program
// may be longer.
int limit_of(pl_ctl *c) { return c->limit > 0 ? c->limit : 30000; }

// Typed characters: upper case, digits only, and the text limit as the style says.
bool accept_char(pl_ctl *c, unsigned *ch)
{
    DWORD s = style_of(c->hwnd);
    if (s & ES_READONLY) return false;
    if ((s & ES_NUMBER) && (*ch < '0' || *ch > '9')) return false;
    if (s & (ES_UPPERCASE | ES_LOWERCASE)) {
        // The case twin within the code page ('\xFF' and '\x9F', say); a letter without one stays.
        char b = (char)*ch;
        QChar q = pl_qstring_n(&b, 1)[0];
        std::string t = pl_cp1252(QString((s & ES_UPPERCASE) ? q.toUpper() : q.toLower()));
        if (t.size() == 1 && t[0] != '?') *ch = (unsigned char)t[0];
    }
    int a, b;
    get_sel(c, &a, &b);
    // Typing replaces the selection, so its length is taken off: at limit 10 with 10 characters, 3
    // selected leave 7 and the character is accepted; with none selected it is refused.
    if ((int)text_of(c).size() - (b - a) >= limit_of(c)) {
        pl_ctl_notify(c->hwnd, EN_MAXTEXT);
        return false;
    }
    return true;
}

void create(pl_ctl *c, HWND h)
{
    DWORD s = style_of(h);
    if (s & ES_MULTILINE) {
        auto *m = new QPlainTextEdit;
        m->setLineWrapMode((s & (ES_AUTOHSCROLL | WS_HSCROLL)) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        m->setVerticalScrollBarPolicy((s & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        m->setHorizontalScrollBarPolicy((s & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        m->setReadOnly(s & ES_READONLY);
        m->setTabChangesFocus(true);
        m->setFrameStyle(framed(h) ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
        // Captures the window handle and not the record: the widget belongs to the client area and
        // may still signal after the record is deleted, when pl_ctl_of gives null.
        QObject::connect(m, &QPlainTextEdit::textChanged, [h]() {
            pl_ctl *c = pl_ctl_of(h);
            if (!c || c->quiet) return;
            c->modified = true;
            pl_ctl_notify(h, EN_CHANGE);
        });
        pl_ctl_host(c, m);
    } else {
        auto *l = new QLineEdit;
        l->setFrame(framed(h));
        l->setReadOnly(s & ES_READONLY);
        l->setMaxLength(32767);
        if (s & ES_PASSWORD) l->setEchoMode(QLineEdit::Password);
        l->setAlignment((s & ES_RIGHT) ? Qt::AlignRight : (s & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft);
        QObject::connect(l, &QLineEdit::textChanged, [h](const QString &) {
            pl_ctl *c = pl_ctl_of(h);
            if (!c || c->quiet) return;
            c->modified = true;
            pl_ctl_notify(h, EN_CHANGE);
        });
        pl_ctl_host(c, l);
        keep_selection(c, l);
    }
    // Comes after pl_ctl_host because line and multi need c->w. The first text is no change, so no
    // EN_CHANGE is sent.
    if (!h->text.empty()) {
        ++c->quiet;
        QString t = pl_qstring(h->text);
        t.replace("\r\n", "\n");
        if (auto *l = line(c)) l->setText(t);
        if (auto *m = multi(c)) m->setPlainText(t);
        --c->quiet;
    }
}

LRESULT edit_message(pl_ctl *c, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND h = c->hwnd;
    switch (msg) {
    case WM_CREATE: create(c, h); return 0;
    case WM_SETTEXT:
        pl_def_window_proc(h, msg, wp, lp);
        set_text(c, (const char *)lp);
        return 1;
    case WM_GETTEXTLENGTH: return (LRESULT)program_text(c).size();
    case WM_GETTEXT: return wp && lp ? (LRESULT)pl_copy_text(program_text(c), (char *)lp, (size_t)wp) : 0;
    case EM_GETSEL: {
        int a, b;
        get_sel(c, &a, &b);
        if (wp) *(DWORD *)wp = (DWORD)a;
        if (lp) *(DWORD *)lp = (DWORD)b;
        return MAKELONG(a, b);
    }
    case EM_SETSEL: set_sel(c, (int)(intptr_t)wp, (int)lp); return 0;
    // Quiet is not raised here, so unlike WM_SETTEXT this leaves the text marked as modified.
    case EM_REPLACESEL: {
        QString t = pl_qstring(lp ? (const char *)lp : "");
        t.replace("\r\n", "\n");
        if (auto *l = line(c)) l->insert(t);
        if (auto *m = multi(c)) m->insertPlainText(t);
        return 0;
    }
    case EM_GETMODIFY: return c->modified ? 1 : 0;
    case EM_SETMODIFY: c->modified = wp != 0; return 0;
    case EM_LIMITTEXT: c->limit = (int)wp; return 0;
    case EM_GETLIMITTEXT: return limit_of(c);
    case EM_SETREADONLY: {
        DWORD s = style_of(h);
        // The style bit must follow the widget's state, since accept_char and the WM_KEYDOWN case
        // look at the style.
        pl_set_window_long(h, GWL_STYLE, wp ? (s | ES_READONLY) : (s & ~(DWORD)ES_READONLY));
        if (auto *l = line(c)) l->setReadOnly(wp != 0);
        if (auto *m = multi(c)) m->setReadOnly(wp != 0);
        return 1;
    }
    case EM_GETLINECOUNT:
        if (auto *m = multi(c)) return m->document()->blockCount();
        return 1;
    case EM_GETLINE: {
        // wp: line; lp: buffer whose first WORD holds its size
        if (!lp) return 0;
        WORD size;
        // Read before the copy below writes over the same bytes. No closing null is added; the
        // caller goes by the returned count.
        std::memcpy(&size, (void *)lp, sizeof size);
        QString t;
        if (auto *m = multi(c)) t = m->document()->findBlockByNumber((int)wp).text();
        else if (auto *l = line(c)) t = l->text();
        std::string s = pl_cp1252(t);
        size_t n = std::min(s.size(), (size_t)size);
        std::memcpy((char *)lp, s.data(), n);
        return (LRESULT)n;
    }
    case EM_GETFIRSTVISIBLELINE:
        if (auto *m = multi(c)) return m->cursorForPosition(QPoint(2, 2)).blockNumber();
        return 0;
    case EM_SCROLLCARET:
        if (auto *m = multi(c)) m->ensureCursorVisible();
        return 1;
    case EM_UNDO:
        if (auto *l = line(c)) l->undo();
        if (auto *m = multi(c)) m->undo();
        return 1;
    case EM_CANUNDO:
        if (auto *l = line(c)) return l->isUndoAvailable();
        if (auto *m = multi(c)) return m->document()->isUndoAvailable();
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS | 0x8;  // DLGC_HASSETSEL
    case WM_SETFOCUS:
        if (c->w) c->w->setFocus(Qt::OtherFocusReason);
        pl_ctl_notify(h, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (c->w && c->w->hasFocus()) c->w->clearFocus();
        pl_ctl_notify(h, EN_KILLFOCUS);
        return 0;
    case WM_CHAR: {
        unsigned ch = (unsigned)wp & 0xFF;
        if (ch >= 32 && ch != 127) {
            if (!accept_char(c, &ch)) return 0;
            // Plays ch and not wp, as accept_char may have changed its case.
            return pl_ctl_forward_input(c, msg, ch, lp), 0;
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (style_of(h) & ES_READONLY) {
            if (wp == VK_BACK || wp == VK_DELETE) return 0;
        }
        if (wp == VK_RETURN && !multi(c)) return 0;
        if (wp == VK_RETURN && multi(c)) {
            // Enter adds a line break, so it must pass the checks for typed characters too; with
            // ES_NUMBER it is refused, as 13 lies below '0'.
            unsigned cr = 13;
            if (!accept_char(c, &cr)) return 0;
        }
        pl_ctl_forward_input(c, msg, wp, lp);
        return 0;
    default: break;
    }
    return pl_ctl_default(c, msg, wp, lp);
}
}  // namespace

// DLGK_EDIT is stored in the record and lets a left click take the focus even without WS_TABSTOP.
LRESULT pl_edit_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    return pl_ctl_dispatch(h, msg, wp, lp, DLGK_EDIT, edit_message);
}
