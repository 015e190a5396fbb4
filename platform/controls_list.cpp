// List boxes (QListWidget): sorted or not, single, multiple and extended
// selection, tab stops, item data, owner-drawn fixed items.
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <cstring>

#include "platform/dialog_qt.h"
#include "platform/gdi_qt.h"

// Shared with the combo boxes: the position a sorted insert takes, and
// searches (case-insensitive; from after start, wrapping).
int pl_items_sorted_pos(const std::vector<std::string> &items, const std::string &s);
int pl_items_find(const std::vector<std::string> &items, int start, const std::string &s, bool exact);

namespace {
DWORD style_of(HWND h) { return (DWORD)pl_get_window_long(h, GWL_STYLE); }
// Gives null while the control holds no QListWidget, as is the case until create() has hosted one.
QListWidget *list(pl_ctl *c) { return qobject_cast<QListWidget *>(c->w); }

// Works byte by byte on cp1252 text. The cast to unsigned char matters: accented letters are
// negative as plain char, and tolower is undefined for those.
std::string lower(std::string s)
{
    for (auto &ch : s) ch = (char)std::tolower((unsigned char)ch);
    return s;
}

// Copies the whole list in row order, as the same cp1252 bytes the messages carry, so each sorted
// add and each search costs one pass over all lines.
std::vector<std::string> texts(QListWidget *l)
{
    std::vector<std::string> v;
    for (int i = 0; i < l->count(); ++i) v.push_back(pl_cp1252(l->item(i)->text()));
    return v;
}

// Texts with tabs drawn at the tab stops (dialog units; every 32 by default),
// or items the owner draws.
class ListDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps the handle and looks the control up at each use, so a paint that comes
    // after the control is gone ends early instead of using a stale pointer.
    HWND h;
    explicit ListDelegate(HWND hw, QObject *parent) : QStyledItemDelegate(parent), h(hw) {}
    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &idx) const override
    {
        pl_ctl *c = pl_ctl_of(h);
        if (!c) return;
        bool sel = opt.state & QStyle::State_Selected;
        if (style_of(h) & LBS_OWNERDRAWFIXED) {
            // The owner draws into an image of its own, so the rectangle it is given starts at 0,0
            // whatever the row's place in the list; the finished image is then copied to that
            // place.
            QImage img(opt.rect.size(), QImage::Format_RGB32);
            img.fill(Qt::white);
            HDC dc = pl_dc_for_image(&img);
            // The row number is checked against the data because insert() adds the row to the
            // widget before it adds the data; a paint in between hands the owner 0.
            DRAWITEMSTRUCT di{ODT_LISTBOX, (UINT)pl_get_dlg_ctrl_id(h), (UINT)idx.row(), ODA_DRAWENTIRE,
                              (UINT)((sel ? ODS_SELECTED : 0) | ((opt.state & QStyle::State_HasFocus) ? ODS_FOCUS : 0)),
                              h, dc, RECT{0, 0, opt.rect.width(), opt.rect.height()},
                              idx.row() < (int)c->data.size() ? c->data[(size_t)idx.row()] : 0};
            pl_send_message(pl_get_parent(h), WM_DRAWITEM, (WPARAM)di.CtlID, (LPARAM)&di);
            pl_delete_dc(dc);
            p->drawImage(opt.rect.topLeft(), img);
            return;
        }
        QPalette::ColorGroup g = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (sel) p->fillRect(opt.rect, opt.palette.brush(g, QPalette::Highlight));
        p->setPen(opt.palette.color(g, sel ? QPalette::HighlightedText : QPalette::Text));
        p->setFont(opt.font);
        QString t = idx.data().toString();
        pl_dialog *d = pl_dialog_of(pl_get_parent(h));
        // Without a dialog as parent there is no font measure to take the units from, so 6 pixels
        // per 4 horizontal units is assumed.
        int bx = d ? d->base_x : 6;
        QStringList parts = (style_of(h) & LBS_USETABSTOPS) ? t.split('\t') : QStringList{t};
        int x = opt.rect.left() + 2;
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0) {
                // Part i stands after the i-th tab. Stops {40} are repeated, giving 40, 80, 120;
                // stops {20, 50} give 20 and 50, then fall back to 32 * i, so the third tab is at
                // 96; with no stops set it is 32, 64, 96.
                int stop_du = i - 1 < (int)c->tabstops.size() ? c->tabstops[(size_t)i - 1]
                            : (c->tabstops.size() == 1 ? c->tabstops[0] * i : 32 * i);
                // Four horizontal dialog units make one base width: with a base of 6, stop 32 lies
                // 32 * 6 / 4 = 48 pixels from the text's left edge.
                int px = opt.rect.left() + 2 + stop_du * bx / 4;
                // A part that already runs past its stop pushes the next one on, with a gap of 2
                // pixels, so parts never overlap.
                x = std::max(x + 2, px);
            }
            QRect r(x, opt.rect.top(), opt.rect.right() - x, opt.rect.height());
            p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, parts[i]);
            x += p->fontMetrics().horizontalAdvance(parts[i]);
        }
    }
    QSize sizeHint(const QStyleOptionViewItem &opt, const QModelIndex &idx) const override
    {
        pl_ctl *c = pl_ctl_of(h);
        QSize s = QStyledItemDelegate::sizeHint(opt, idx);
        // A height set by the owner or by LB_SETITEMHEIGHT wins over the font's; 0 means none was
        // set.
        if (c && c->item_height > 0) s.setHeight(c->item_height);
        return s;
    }
};

// Adds a line at the given position and returns where it went. A position outside 0 to count means
// the end, and null text becomes an empty line.
int insert(pl_ctl *c, int at, const char *s)
{
    QListWidget *l = list(c);
    std::string t = s ? s : "";
    if (at < 0 || at > l->count()) at = l->count();
    // While quiet is above zero the signal handlers set up in create() send nothing, so the owner
    // hears of the user's changes and not of its own. It is a counter, so nested sections do not
    // end each other's silence.
    ++c->quiet;
    l->insertItem(at, pl_qstring(t));
    --c->quiet;
    // The data runs parallel to the rows: entry i belongs to line i. Whatever adds or removes a
    // line for good must do the same here.
    c->data.insert(c->data.begin() + at, 0);
    return at;
}

bool multi_sel(HWND h) { return style_of(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }

// A list without a current line gets none from taking the focus, as a list
// box: the first arrow key then goes to the first line.
class ListBox : public QListWidget {
protected:
    void focusInEvent(QFocusEvent *e) override
    {
        // Must be read before the base class runs, since that may make the first line current when
        // the list gets the focus.
        bool none = !currentIndex().isValid();
        QListWidget::focusInEvent(e);
        if (none && currentIndex().isValid() && selectedItems().isEmpty())
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
};

// Builds the widget from the window's style. Selection mode, frame, scroll bars and owner drawing
// height are settled here once; LBS_NOTIFY, LBS_SORT and the tab stop style are read again at each
// use.
void create(pl_ctl *c, HWND h)
{
    DWORD s = style_of(h);
    auto *l = new ListBox;
    // Extended selection is tested first, so it wins when both style bits are set.
    l->setSelectionMode((s & LBS_EXTENDEDSEL) ? QAbstractItemView::ExtendedSelection
                        : (s & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                : QAbstractItemView::SingleSelection);
    l->setFrameStyle((pl_get_window_long(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)
                         ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
    l->setVerticalScrollBarPolicy((s & LBS_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    l->setHorizontalScrollBarPolicy((s & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // A list with a horizontal bar scrolls to its widest line: its lines are
    // measured each (the system asks the owner for that width; here the
    // list knows how wide it draws them). Others take the first line's size.
    l->setUniformItemSizes(!(s & WS_HSCROLL));
    // setItemDelegate does not take ownership; the list as parent is what deletes the delegate.
    l->setItemDelegate(new ListDelegate(h, l));
    if (s & LBS_OWNERDRAWFIXED) {
        // The owner is asked once for all lines. The height starts at 16, which stays if the owner
        // does not fill it in.
        MEASUREITEMSTRUCT mi{ODT_LISTBOX, (UINT)pl_get_dlg_ctrl_id(h), 0, 0, 16, 0};
        pl_send_message(pl_get_parent(h), WM_MEASUREITEM, mi.CtlID, (LPARAM)&mi);
        c->item_height = (int)mi.itemHeight;
    }
    // The handlers keep the handle and look up the control anew when they fire, since it may be
    // gone by then.
    QObject::connect(l, &QListWidget::itemSelectionChanged, [h]() {
        pl_ctl *c = pl_ctl_of(h);
        if (c && !c->quiet && (style_of(h) & LBS_NOTIFY)) pl_ctl_notify(h, LBN_SELCHANGE);
    });
    QObject::connect(l, &QListWidget::itemDoubleClicked, [h](QListWidgetItem *) {
        pl_ctl *c = pl_ctl_of(h);
        if (c && !c->quiet && (style_of(h) & LBS_NOTIFY)) pl_ctl_notify(h, LBN_DBLCLK);
    });
    pl_ctl_host(c, l);
}

// The height of one line as the list lays its lines out.
int row_height(pl_ctl *c)
{
    QListWidget *l = list(c);
    if (c->item_height > 0) return c->item_height;
    if (l->count()) return l->sizeHintForRow(0);
    // An empty list has no line to measure, so one is added for the moment and taken out again. It
    // gets no entry in the data, so it must be gone before anything else looks at the rows.
    ++c->quiet;
    l->addItem(QStringLiteral("X"));
    int rowh = l->sizeHintForRow(0);
    delete l->takeItem(l->count() - 1);
    --c->quiet;
    return rowh;
}

// A list box shows whole lines unless it says otherwise: of the height it
// was given it keeps the frame and a whole number of lines, as list boxes
// do on the desktop the dialogs were laid out for. The height given is
// kept, so a new font or line height fits the lines anew from it.
void fit_whole_lines(pl_ctl *c, HWND h)
{
    QListWidget *l = list(c);
    // The resize below can come back here through WM_SIZE; the fitting count stops that round, and
    // also keeps the WM_SIZE case from taking the trimmed height for the one asked for.
    if (!l || c->fitting) return;
    if (c->asked_height <= 0) c->asked_height = h->ch;
    int want = c->asked_height;
    if (!(style_of(h) & LBS_NOINTEGRALHEIGHT)) {
        // The style and font must be in force before a line is measured, or the height would be
        // that of another font.
        l->ensurePolished();
        int rowh = row_height(c);
        QScrollBar *hbar = l->horizontalScrollBar();
        // A horizontal bar takes its height from the lines, so it is counted when it is always on
        // or currently shown.
        int bar = l->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn || (hbar && hbar->isVisibleTo(l))
                      ? l->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, l) : 0;
        int inner = want - 2 * l->frameWidth() - bar;
        // With 100 pixels asked, a frame of 2 and lines of 13, the inside is 96; 96 % 13 = 5 goes,
        // leaving 95, which is seven lines and the frame. A list with room for one line or less
        // keeps its height.
        if (rowh > 0 && inner > rowh) want -= inner % rowh;
    }
    if (want == h->ch) return;
    RECT r;
    pl_get_window_rect(h, &r);
    ++c->fitting;
    // The heights compared are those of the client area, so their difference is added to the
    // window's full height; the width stays.
    pl_set_window_pos(h, nullptr, 0, 0, r.right - r.left, (r.bottom - r.top) + want - h->ch,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    --c->fitting;
}

// Gives a line's place in the list's own coordinates, frame included, and over the full width of
// the view rather than the item's own width. A line scrolled out of sight gets a rectangle outside
// the view.
int item_rect(pl_ctl *c, int i, RECT *r)
{
    QListWidget *l = list(c);
    if (i < 0 || i >= l->count() || !r) return LB_ERR;
    QRect q = l->visualItemRect(l->item(i));
    QPoint o = l->viewport()->mapTo(l, q.topLeft());
    *r = RECT{o.x(), o.y(), o.x() + l->viewport()->width(), o.y() + q.height()};
    return LB_OKAY;
}
}  // namespace

// Counts the items not greater than the new one, so an equal text goes in after those already
// there: "BETA" into {"Alpha", "beta"} gives 2. The items must already be in this order, as the
// count stops at the first greater one.
int pl_items_sorted_pos(const std::vector<std::string> &items, const std::string &s)
{
    std::string k = lower(s);
    int i = 0;
    while (i < (int)items.size() && lower(items[(size_t)i]) <= k) ++i;
    return i;
}

int pl_items_find(const std::vector<std::string> &items, int start, const std::string &s, bool exact)
{
    int n = (int)items.size();
    if (!n) return -1;
    std::string k = lower(s);
    // A start outside the list becomes -1, which makes the search begin at the first item.
    if (start < -1 || start >= n) start = -1;
    // The start item itself comes last: with three items and start 1 the order is 2, 0, 1.
    for (int j = 1; j <= n; ++j) {
        int i = (start + j) % n;
        std::string t = lower(items[(size_t)i]);
        // The inexact search compares the beginning of each item, so an empty string matches the
        // first one looked at.
        if (exact ? t == k : t.compare(0, k.size(), k) == 0) return i;
    }
    return -1;
}

namespace {
LRESULT listbox_message(pl_ctl *c, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND h = c->hwnd;
    QListWidget *l = list(c);
    // Creation comes before anything that needs the widget, since the widget is made here.
    if (msg == WM_CREATE) {
        create(c, h);
        return 0;
    }
    int n = l ? l->count() : 0;
    // Narrowing to int turns an index sent as -1 back into -1, so the range checks below can catch
    // it.
    int i = (int)(intptr_t)wp;
    switch (msg) {
    case LB_ADDSTRING: {
        std::string s = lp ? (const char *)lp : "";
        return insert(c, (style_of(h) & LBS_SORT) ? pl_items_sorted_pos(texts(l), s) : n, s.c_str());
    }
    case LB_INSERTSTRING: return insert(c, i < 0 ? n : i > n ? -1 : i, (const char *)lp) ;
    case LB_DELETESTRING:
        if (i < 0 || i >= n) return LB_ERR;
        ++c->quiet;
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete l->takeItem(i);
        --c->quiet;
        c->data.erase(c->data.begin() + i);
        return n - 1;
    case LB_RESETCONTENT:
        ++c->quiet;
        l->clear();
        --c->quiet;
        c->data.clear();
        return 0;
    case LB_GETCOUNT: return n;
    // The caller's buffer must hold the text and its closing zero: one byte more than
    // LB_GETTEXTLEN and this message return.
    case LB_GETTEXT: {
        if (i < 0 || i >= n || !lp) return LB_ERR;
        std::string s = pl_cp1252(l->item(i)->text());
        std::memcpy((char *)lp, s.c_str(), s.size() + 1);
        return (LRESULT)s.size();
    }
    case LB_GETTEXTLEN:
        if (i < 0 || i >= n) return LB_ERR;
        return (LRESULT)pl_cp1252(l->item(i)->text()).size();
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return pl_items_find(texts(l), i, lp ? (const char *)lp : "", msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        int k = pl_items_find(texts(l), i, lp ? (const char *)lp : "", false);
        // With multiple selection the line is found and returned but not selected.
        if (k >= 0 && !multi_sel(h)) pl_send_message(h, LB_SETCURSEL, (WPARAM)k, 0);
        return k;
    }
    case LB_SETCURSEL:
        if (multi_sel(h)) return LB_ERR;
        ++c->quiet;
        if (i < 0 || i >= n) {
            l->clearSelection();
            l->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
        } else {
            l->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
            l->scrollToItem(l->item(i));
        }
        --c->quiet;
        // Clearing the selection with -1 also returns LB_ERR, though it has been done.
        return i < 0 || i >= n ? LB_ERR : i;
    case LB_GETCURSEL:
        // With multiple selection the answer is the line with the caret, selected or not; with
        // single selection it is the selected line, which need not be the current one after
        // LB_SETCARETINDEX.
        if (multi_sel(h)) return l->currentRow() < 0 ? LB_ERR : l->currentRow();
        for (int k = 0; k < n; ++k)
            if (l->item(k)->isSelected()) return k;
        return LB_ERR;
    // Here the line is in lp and the new state in wp; line -1 stands for all lines.
    case LB_SETSEL: {
        if (!multi_sel(h)) return LB_ERR;
        int k = (int)lp;
        ++c->quiet;
        if (k == -1)
            for (int j = 0; j < n; ++j) l->item(j)->setSelected(wp != 0);
        else if (k >= 0 && k < n)
            l->item(k)->setSelected(wp != 0);
        --c->quiet;
        return k >= -1 && k < n ? 0 : LB_ERR;
    }
    case LB_SELITEMRANGE: {
        if (!multi_sel(h)) return LB_ERR;
        ++c->quiet;
        // First and last line come in the low and high word, both included, and are cut to the
        // list: 2 to 9 in a list of five selects 2, 3 and 4.
        for (int j = std::max(0, (int)LOWORD(lp)); j <= std::min(n - 1, (int)HIWORD(lp)); ++j)
            l->item(j)->setSelected(wp != 0);
        --c->quiet;
        return 0;
    }
    case LB_GETSEL:
        if (i < 0 || i >= n) return LB_ERR;
        return l->item(i)->isSelected() ? 1 : 0;
    case LB_GETSELCOUNT: {
        if (!multi_sel(h)) return LB_ERR;
        int k = 0;
        for (int j = 0; j < n; ++j) k += l->item(j)->isSelected();
        return k;
    }
    case LB_GETSELITEMS: {
        if (!multi_sel(h)) return LB_ERR;
        int k = 0;
        // wp is the room in the caller's array, counted in ints; filling stops when it is used up.
        for (int j = 0; j < n && k < i; ++j)
            if (l->item(j)->isSelected()) ((int *)lp)[k++] = j;
        return k;
    }
    case LB_SETCARETINDEX:
        if (i < 0 || i >= n) return LB_ERR;
        ++c->quiet;
        // NoUpdate moves the caret without touching the selection.
        l->setCurrentRow(i, QItemSelectionModel::NoUpdate);
        --c->quiet;
        return 0;
    case LB_GETCARETINDEX: return l->currentRow() < 0 ? 0 : l->currentRow();
    case LB_SETTOPINDEX:
        if (i < 0 || i >= n) return LB_ERR;
        l->scrollToItem(l->item(i), QAbstractItemView::PositionAtTop);
        return 0;
    case LB_GETTOPINDEX: {
        // Takes the line under a point just inside the view's top left corner; an empty list
        // answers 0.
        QListWidgetItem *t = l->itemAt(1, 1);
        return t ? l->row(t) : 0;
    }
    case LB_GETITEMRECT: return item_rect(c, i, (RECT *)lp);
    case LB_GETITEMDATA:
        if (i < 0 || i >= n) return LB_ERR;
        return (LRESULT)c->data[(size_t)i];
    case LB_SETITEMDATA:
        if (i < 0 || i >= n) return LB_ERR;
        c->data[(size_t)i] = (uintptr_t)lp;
        return 0;
    case LB_SETTABSTOPS:
        c->tabstops.clear();
        // The stops are copied, so the caller's array need not outlive the call. A count of 0
        // leaves none and brings back the default of every 32 units.
        for (int j = 0; j < i; ++j) c->tabstops.push_back(((const int *)lp)[j]);
        l->viewport()->update();
        return 1;
    case LB_SETITEMHEIGHT:
        // The height counts for all lines, whichever line wp names. The items are laid out anew
        // before the list's own height is fitted to them.
        c->item_height = (int)LOWORD(lp);
        l->doItemsLayout();
        fit_whole_lines(c, h);
        return 0;
    case LB_GETITEMHEIGHT: return row_height(c);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        if (c->w) c->w->setFocus(Qt::OtherFocusReason);
        if (style_of(h) & LBS_NOTIFY) pl_ctl_notify(h, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (c->w && c->w->hasFocus()) c->w->clearFocus();
        if (style_of(h) & LBS_NOTIFY) pl_ctl_notify(h, LBN_KILLFOCUS);
        return 0;
    case WM_SETTEXT: return pl_def_window_proc(h, msg, wp, lp);
    case WM_SIZE:
    case WM_SETFONT: {
        LRESULT r;
        pl_ctl_common(c, msg, wp, lp, &r);
        // A size from outside becomes the new height asked for; one that comes from
        // fit_whole_lines() itself does not, or the list would lose the height it was given.
        if (msg == WM_SIZE && !c->fitting) c->asked_height = h->ch;
        fit_whole_lines(c, h);
        return r;
    }
    default: break;
    }
    return pl_ctl_default(c, msg, wp, lp);
}
}  // namespace

LRESULT pl_listbox_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    return pl_ctl_dispatch(h, msg, wp, lp, DLGK_LISTBOX, listbox_message);
}
