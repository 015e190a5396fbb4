// Combo boxes: simple (an edit over a list always shown), drop-down (an
// edit and a list that opens) and drop-down list. Simple and drop-down
// combos have an edit child window (id 1001) holding the typed text.
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/dialog_qt.h"
#include "platform/gdi_qt.h"

int pl_items_sorted_pos(const std::vector<std::string> &items, const std::string &s);
int pl_items_find(const std::vector<std::string> &items, int start, const std::string &s, bool exact);

namespace {
DWORD style_of(HWND h) { return (DWORD)pl_get_window_long(h, GWL_STYLE); }
// The low two bits hold the kind: 1 simple, 2 drop-down, 3 drop-down list.
DWORD type_of(HWND h) { return style_of(h) & 3; }

// Lets the parent paint one item: it gets a DC on a white image of the item's size through
// WM_DRAWITEM, and the image is then copied to rect. The parent's coordinates therefore start at
// 0,0 whatever the item's place. An index without item data passes 0.
void draw_owner_item(HWND h, QPainter *p, const QRect &rect, int item, UINT state)
{
    pl_ctl *c = pl_ctl_of(h);
    if (!c || rect.isEmpty()) return;
    QImage img(rect.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    HDC dc = pl_dc_for_image(&img);
    DRAWITEMSTRUCT di{ODT_COMBOBOX, (UINT)pl_get_dlg_ctrl_id(h), (UINT)item, ODA_DRAWENTIRE, state, h, dc,
                      RECT{0, 0, rect.width(), rect.height()},
                      item >= 0 && item < (int)c->data.size() ? c->data[(size_t)item] : 0};
    pl_send_message(pl_get_parent(h), WM_DRAWITEM, (WPARAM)di.CtlID, (LPARAM)&di);
    // The parent has finished drawing when the send returns, so the DC can go before the image is
    // used.
    pl_delete_dc(dc);
    p->drawImage(rect.topLeft(), img);
}

// Paints the rows of the open list; the closed box is painted by PlCombo::paintEvent through the
// same draw_owner_item.
class OwnerDelegate : public QStyledItemDelegate {
public:
    HWND h;
    OwnerDelegate(HWND hw, QObject *parent) : QStyledItemDelegate(parent), h(hw) {}
    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &idx) const override
    {
        UINT st = (opt.state & QStyle::State_Selected) ? ODS_SELECTED : 0;
        draw_owner_item(h, p, opt.rect, idx.row(), st);
    }
    QSize sizeHint(const QStyleOptionViewItem &opt, const QModelIndex &idx) const override
    {
        pl_ctl *c = pl_ctl_of(h);
        QSize s = QStyledItemDelegate::sizeHint(opt, idx);
        // Only the height is replaced; the width stays the one Qt works out.
        if (c && c->item_height > 0) s.setHeight(c->item_height);
        return s;
    }
};

// Counts the pop-up lists made by all combos, raised in PlCombo::childEvent and read through
// pl_combo_lists_made.
int lists_made = 0;

class PlCombo : public QComboBox {
public:
    HWND h;
    explicit PlCombo(HWND hw) : h(hw) {}
    void showPopup() override
    {
        watch_list_keys();
        pl_ctl *c = pl_ctl_of(h);
        // Sent before the list opens, so the parent can still fill it. Its handler may also
        // destroy the control, hence the second lookup on the next line.
        if (c) pl_ctl_notify(h, CBN_DROPDOWN);
        if ((c = pl_ctl_of(h))) c->dropped = 1;
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        pl_ctl *c = pl_ctl_of(h);
        // Qt can ask to hide a list that is not open; the flag keeps CBN_CLOSEUP to one per
        // opening. It is cleared before the notice, so a handler that asks finds the list closed.
        if (c && c->dropped) {
            c->dropped = 0;
            pl_ctl_notify(h, CBN_CLOSEUP);
        }
    }
    // The pop-up list, made now if it is not yet, in the box's font.
    QAbstractItemView *list()
    {
        // Replays the font change that changeEvent held back. The base class is called by name,
        // because the override would hold the change back again.
        if (font_owed) {
            font_owed = false;
            QEvent e(QEvent::FontChange);
            QComboBox::changeEvent(&e);
        }
        return view();
    }
    // The field's height for its font, as the toolkit's size hint has it;
    // that hint is kept from before a font change the list still owes.
    int field_height() const
    {
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        // The content is at least 14 high plus 2: a font 13 high gives 16, to which the style adds
        // its frame.
        QSize sh(0, std::max((int)std::ceil(QFontMetricsF(fontMetrics()).height()), 14) + 2);
        return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, sh, this).height();
    }

private:
    // Set once the key filter is on the list, so that repeated openings do not stack filters.
    bool list_watched = false;
    // True while the box has a new font that its list has not received.
    bool font_owed = false;
    // The list is the toolkit's pop-up, made when first asked for: made
    // with every box, it cost each dialog and the selector bar a list
    // nobody opened.
    void watch_list_keys();

protected:
    // The toolkit passes a new font on to the list at once, making the list
    // to do so: a drop-down list's box passes it when the list is needed.
    void changeEvent(QEvent *e) override
    {
        // Holds back only when there is neither a line edit nor a list yet. The QWidget handler
        // still does the box's own part of the change.
        if (e->type() == QEvent::FontChange && !lineEdit() && !findChild<QAbstractItemView *>()) {
            font_owed = true;
            QWidget::changeEvent(e);
            return;
        }
        QComboBox::changeEvent(e);
    }
    void childEvent(QChildEvent *e) override
    {
        // the list's frame, a pop-up window, is the box's only such child
        if (e->added() && e->child()->isWidgetType() && static_cast<QWidget *>(e->child())->isWindow())
            lists_made++;
        QComboBox::childEvent(e);
    }
    void paintEvent(QPaintEvent *e) override
    {
        if (!(style_of(h) & CBS_OWNERDRAWFIXED)) {
            QComboBox::paintEvent(e);
            return;
        }
        QStylePainter p(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        opt.currentText.clear();
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        QRect r = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        // ODS_COMBOBOXEDIT tells the parent that it draws the closed field and not a row. With
        // nothing selected the field stays empty.
        if (currentIndex() >= 0) draw_owner_item(h, &p, r, currentIndex(), ODS_COMBOBOXEDIT | (hasFocus() ? ODS_SELECTED : 0));
    }
};

// The open list is the toolkit's pop-up, outside our queue: F1 there
// closes it and goes to the keyboard filter (the help of the dialog's
// command), as it would from the box itself.
class DropKeys : public QObject {
public:
    HWND h;
    DropKeys(HWND hw, QObject *parent) : QObject(parent), h(hw) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (!pl_f1_press(e)) return false;
        pl_ctl *c = pl_ctl_of(h);
        // Closing here runs PlCombo::hidePopup, so the parent hears CBN_CLOSEUP before the key is
        // passed on.
        if (auto *cb = c ? dynamic_cast<PlCombo *>(c->w) : nullptr; cb && c->dropped) cb->hidePopup();
        pl_key_hooks_swallow(VK_F1, true);
        return true;
    }
};

void PlCombo::watch_list_keys()
{
    if (list_watched) return;
    // Set before list() is called, which may make the pop-up and pass on the owed font. The filter
    // object belongs to the box and goes with it.
    list_watched = true;
    // after the host's key routing, so it sees the list's keys first
    list()->installEventFilter(new DropKeys(h, this));
}

// The simple combo: the edit child on top, the list below.
class PlSimple : public QWidget {
public:
    HWND h;
    QListWidget *list;
    // The layout starts with the list alone; create() puts the line edit above it at index 0.
    explicit PlSimple(HWND hw) : h(hw)
    {
        auto *lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(1);
        list = new QListWidget;
        lay->addWidget(list);
    }
    void keyPressEvent(QKeyEvent *e) override;  // arrows in the edit move in the list
};

// One interface over both shapes: PlCombo for the drop-down kinds, PlSimple's list for the simple
// one. Each call finds the widget anew from c->w. count() gives 0 when there is neither, but
// reading, changing or selecting items needs one of them. Item data is not kept here, so whoever
// inserts or removes must change c->data too.
struct Items {
    pl_ctl *c;
    PlCombo *cb() { return dynamic_cast<PlCombo *>(c->w); }
    QListWidget *lw()
    {
        auto *s = dynamic_cast<PlSimple *>(c->w);
        return s ? s->list : nullptr;
    }
    int count() { return cb() ? cb()->count() : lw() ? lw()->count() : 0; }
    QString text(int i) { return cb() ? cb()->itemText(i) : lw()->item(i)->text(); }
    // A fresh Windows-1252 copy of the texts, so that searching and sorting compare the same 8-bit
    // form the program passes in.
    std::vector<std::string> all()
    {
        std::vector<std::string> v;
        for (int i = 0; i < count(); ++i) v.push_back(pl_cp1252(text(i)));
        return v;
    }
    void insert(int i, const QString &t)
    {
        if (cb()) cb()->insertItem(i, t);
        else lw()->insertItem(i, t);
    }
    void remove(int i)
    {
        // takeItem hands the item over to the caller, so it must be deleted here; removeItem frees
        // its own.
        if (cb()) cb()->removeItem(i);
        else delete lw()->takeItem(i);
    }
    void clear()
    {
        if (cb()) cb()->clear();
        else lw()->clear();
    }
    int cur() { return cb() ? cb()->currentIndex() : lw()->currentRow(); }
    void set_cur(int i)
    {
        if (cb()) cb()->setCurrentIndex(i);
        else {
            lw()->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
            // Without a current row the highlight must go too, or a row would still look selected.
            if (i < 0) lw()->clearSelection();
        }
    }
};

// Null for a drop-down list, which has no edit child, so callers use it to tell the two cases
// apart.
QLineEdit *edit_of(pl_ctl *c)
{
    pl_ctl *e = c->edit_child ? pl_ctl_of(c->edit_child) : nullptr;
    return e ? qobject_cast<QLineEdit *>(e->w) : nullptr;
}

// Does nothing for a combo without an edit. quiet is raised on the combo, so its own handlers take
// the change as the program's.
void set_edit_text(pl_ctl *c, const QString &t)
{
    if (QLineEdit *e = edit_of(c)) {
        ++c->quiet;
        e->setText(t);
        --c->quiet;
    }
}

// The end point of the selection signals of both shapes. Changes made by the program raise quiet
// first and stop here, so the parent hears only of the user's.
void selection_changed_by_user(HWND h)
{
    pl_ctl *c = pl_ctl_of(h);
    if (!c || c->quiet) return;
    Items it{c};
    // A simple combo's list knows nothing of the edit, so the text is copied over before the
    // notice; a parent that reads the text in its handler gets the new one.
    if (it.lw() && it.cur() >= 0) set_edit_text(c, it.text(it.cur()));
    pl_ctl_notify(h, CBN_SELCHANGE);
}

void PlSimple::keyPressEvent(QKeyEvent *e)
{
    pl_ctl *c = pl_ctl_of(h);
    if (!c || (e->key() != Qt::Key_Up && e->key() != Qt::Key_Down)) {
        QWidget::keyPressEvent(e);
        return;
    }
    int n = list->count(), i = list->currentRow();
    // The row stops at the ends: in a list of 5, Down on row 4 stays there. With no current row,
    // Down goes from -1 to 0. A move sets off currentRowChanged and so counts as the user's
    // choice.
    int j = e->key() == Qt::Key_Up ? std::max(0, i - 1) : std::min(n - 1, i + 1);
    if (j != i && j >= 0) list->setCurrentRow(j, QItemSelectionModel::ClearAndSelect);
}

// Order matters: the parent is asked for item sizes first, then the edit child is made, because
// its line edit is built into the widget that is hosted afterwards.
void create(pl_ctl *c, HWND h)
{
    DWORD t = type_of(h);
    bool owner = style_of(h) & CBS_OWNERDRAWFIXED;
    c->kind = DLGK_COMBOBOX;
    if (owner) {
        // Item -1 asks for the field and item 0 for a row; only the row's height is kept. The 16
        // stands if the parent does not answer.
        MEASUREITEMSTRUCT mi{ODT_COMBOBOX, (UINT)pl_get_dlg_ctrl_id(h), (UINT)-1, 0, 16, 0};
        pl_send_message(pl_get_parent(h), WM_MEASUREITEM, mi.CtlID, (LPARAM)&mi);
        MEASUREITEMSTRUCT li{ODT_COMBOBOX, (UINT)pl_get_dlg_ctrl_id(h), 0, 0, 16, 0};
        pl_send_message(pl_get_parent(h), WM_MEASUREITEM, li.CtlID, (LPARAM)&li);
        c->item_height = (int)li.itemHeight;
    }
    if (t != CBS_DROPDOWNLIST) {
        // The edit child: a real window the program can reach; its widget
        // sits inside the combo's.
        c->edit_child = pl_create_window(0, "EDIT", "", WS_CHILD | ES_AUTOHSCROLL, 0, 0, h->cw, 20, h,
                                         (HMENU)(intptr_t)CB_EDIT_ID, nullptr);
    }
    // Null for a drop-down list, which skips the editing setup below.
    QLineEdit *le = edit_of(c);
    if (t == CBS_SIMPLE) {
        auto *s = new PlSimple(h);
        if (le) {
            le->setFrame(true);
            static_cast<QVBoxLayout *>(s->layout())->insertWidget(0, le);
        }
        QObject::connect(s->list, &QListWidget::currentRowChanged, [h](int) { selection_changed_by_user(h); });
        QObject::connect(s->list, &QListWidget::itemDoubleClicked, [h](QListWidgetItem *) {
            pl_ctl *c = pl_ctl_of(h);
            if (c && !c->quiet) pl_ctl_notify(h, CBN_DBLCLK);
        });
        pl_ctl_host(c, s);
    } else {
        auto *cb = new PlCombo(h);
        cb->setMaxVisibleItems(12);
        if (le) {
            cb->setEditable(true);
            cb->setLineEdit(le);
            // Pressing Return must not add the typed text to the list, and without a completer Qt
            // does not finish the typing by itself.
            cb->setInsertPolicy(QComboBox::NoInsert);
            cb->setCompleter(nullptr);
            // the typed text never picks an item by itself
            QObject::disconnect(le, &QLineEdit::editingFinished, cb, nullptr);
            QObject::disconnect(le, &QLineEdit::returnPressed, cb, nullptr);
        }
        if (owner) cb->setItemDelegate(new OwnerDelegate(h, cb));
        QObject::connect(cb, &QComboBox::currentIndexChanged, [h](int) { selection_changed_by_user(h); });
        pl_ctl_host(c, cb);
    }
    // textEdited comes only from the user's editing, not from setText, so text set by the program
    // sends no CBN_EDITCHANGE.
    if (le)
        QObject::connect(le, &QLineEdit::textEdited, [h](const QString &) {
            pl_ctl *c = pl_ctl_of(h);
            if (c && !c->quiet) pl_ctl_notify(h, CBN_EDITCHANGE);
        });
}

// Any position outside 0 to n appends. Returns the index the item got.
int insert(pl_ctl *c, int at, const char *s)
{
    Items it{c};
    int n = it.count();
    if (at < 0 || at > n) at = n;
    ++c->quiet;
    it.insert(at, pl_qstring(s ? s : ""));
    if (it.cb() && n == 0) {
        // the first item is not selected by coming (an edit keeps its text)
        QString keep = edit_of(c) ? edit_of(c)->text() : QString();
        // Dropping the selection also empties the line edit, so the kept text is put back after
        // it.
        it.cb()->setCurrentIndex(-1);
        if (edit_of(c)) edit_of(c)->setText(keep);
    }
    --c->quiet;
    // c->data runs parallel to the items: each insert, delete and reset must change both, or item
    // data would belong to the wrong rows.
    c->data.insert(c->data.begin() + at, 0);
    return at;
}

// A drop-down combo's window is its selection field; the height the
// template gives includes the list that opens below it.
void fit_field(pl_ctl *c)
{
    // A simple combo keeps its given height, since its list is part of the window.
    auto *cb = dynamic_cast<PlCombo *>(c->w);
    if (!cb) return;
    int want = cb->field_height();
    // Leaves 6 pixels for the frame: items 20 high need a field of at least 26.
    if (c->item_height > 0) want = std::max(want, c->item_height + 6);
    HWND h = c->hwnd;
    // The resize comes back as WM_SIZE, which calls this again; the comparison ends that loop once
    // the height fits.
    if (h->ch != want && want > 0)
        pl_set_window_pos(h, nullptr, 0, 0, h->cw, want, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string combo_text(pl_ctl *c)
{
    // Where there is an edit its text counts, even if it matches no item; a drop-down list gives
    // the selected item or an empty string.
    if (QLineEdit *e = edit_of(c)) return pl_cp1252(e->text());
    Items it{c};
    return it.cur() >= 0 ? pl_cp1252(it.text(it.cur())) : std::string();
}

LRESULT combo_message(pl_ctl *c, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND h = c->hwnd;
    // Handled before the rest, because the widget that Items works on does not exist yet.
    if (msg == WM_CREATE) {
        create(c, h);
        return 0;
    }
    Items it{c};
    // The count before the message takes effect, hence n - 1 after a deletion.
    int n = it.count();
    // Most messages pass an index here; an all-ones wp becomes -1.
    int i = (int)(intptr_t)wp;
    switch (msg) {
    case CB_ADDSTRING: {
        std::string s = lp ? (const char *)lp : "";
        return insert(c, (style_of(h) & CBS_SORT) ? pl_items_sorted_pos(it.all(), s) : n, s.c_str());
    }
    // An index equal to n or below zero appends; one beyond n is refused.
    case CB_INSERTSTRING: return i > n ? CB_ERR : insert(c, i < 0 ? n : i, (const char *)lp);
    case CB_DELETESTRING:
        if (i < 0 || i >= n) return CB_ERR;
        // Removing an item can move the current index, which would otherwise be reported as the
        // user's selection.
        ++c->quiet;
        it.remove(i);
        --c->quiet;
        c->data.erase(c->data.begin() + i);
        return n - 1;
    case CB_RESETCONTENT:
        ++c->quiet;
        it.clear();
        --c->quiet;
        set_edit_text(c, QString());
        c->data.clear();
        return CB_OKAY;
    case CB_GETCOUNT: return n;
    case CB_GETLBTEXT: {
        if (i < 0 || i >= n || !lp) return CB_ERR;
        std::string s = pl_cp1252(it.text(i));
        // No size is passed, so the buffer must hold the length from CB_GETLBTEXTLEN plus one for
        // the zero.
        std::memcpy((char *)lp, s.c_str(), s.size() + 1);
        return (LRESULT)s.size();
    }
    case CB_GETLBTEXTLEN:
        if (i < 0 || i >= n) return CB_ERR;
        return (LRESULT)pl_cp1252(it.text(i)).size();
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return pl_items_find(it.all(), i, lp ? (const char *)lp : "", msg == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        int k = pl_items_find(it.all(), i, lp ? (const char *)lp : "", false);
        // Going through the message also updates the edit text. When nothing is found, the
        // selection stays as it was.
        if (k >= 0) pl_send_message(h, CB_SETCURSEL, (WPARAM)k, 0);
        return k;
    }
    case CB_SETCURSEL:
        ++c->quiet;
        // Any index outside the list clears the selection. The result is then CB_ERR, also when
        // the program passed -1 on purpose to clear it.
        it.set_cur(i >= 0 && i < n ? i : -1);
        --c->quiet;
        // The change was quiet, so selection_changed_by_user did not fill the edit; it is set, or
        // emptied, here.
        set_edit_text(c, i >= 0 && i < n ? it.text(i) : QString());
        if (it.cb()) it.cb()->update();
        return i >= 0 && i < n ? i : CB_ERR;
    case CB_GETCURSEL: return it.cur() < 0 ? CB_ERR : it.cur();
    case CB_GETITEMDATA:
        if (i < 0 || i >= n) return CB_ERR;
        return (LRESULT)c->data[(size_t)i];
    case CB_SETITEMDATA:
        if (i < 0 || i >= n) return CB_ERR;
        c->data[(size_t)i] = (uintptr_t)lp;
        return CB_OKAY;
    case CB_LIMITTEXT:
        if (c->edit_child) pl_send_message(c->edit_child, EM_LIMITTEXT, wp, 0);
        return 1;
    case CB_GETEDITSEL:
        if (!c->edit_child) return CB_ERR;
        return pl_send_message(c->edit_child, EM_GETSEL, wp, lp);
    case CB_SETEDITSEL:
        if (!c->edit_child) return CB_ERR;
        // The halves are widened with their sign, so 0xFFFF becomes -1: a low word of 0 with a
        // high word of 0xFFFF selects the whole text.
        pl_send_message(c->edit_child, EM_SETSEL, (WPARAM)(intptr_t)(int16_t)LOWORD(lp), (LPARAM)(int16_t)HIWORD(lp));
        return 1;
    case CB_SHOWDROPDOWN:
        if (it.cb()) {
            // Acts only when the state differs, so a repeated request sends no second notice.
            if (wp && !c->dropped) it.cb()->showPopup();
            else if (!wp && c->dropped) it.cb()->hidePopup();
        }
        return 1;
    case CB_GETDROPPEDSTATE: return c->dropped;
    case CB_SETITEMHEIGHT:
        // wp is not read: one height serves every row, and fit_field uses it for the field.
        c->item_height = (int)LOWORD(lp);
        if (it.cb()) it.cb()->list()->doItemsLayout();
        return 0;
    case CB_GETITEMHEIGHT:
        if (c->item_height > 0) return c->item_height;
        return c->w ? c->w->fontMetrics().height() + 2 : 16;
    case WM_SETTEXT: {
        pl_def_window_proc(h, msg, wp, lp);
        // Without an edit, setting the text means selecting the item that equals it. If none does,
        // the selection stays and CB_ERR is returned.
        if (!c->edit_child) {
            int k = pl_items_find(it.all(), -1, lp ? (const char *)lp : "", true);
            if (k < 0) return CB_ERR;
            ++c->quiet;
            it.set_cur(k);
            --c->quiet;
            return 1;
        }
        set_edit_text(c, pl_qstring(lp ? (const char *)lp : ""));
        return 1;
    }
    case WM_GETTEXTLENGTH: return (LRESULT)combo_text(c).size();
    // A size of zero must be stopped here, because pl_copy_text takes one off for the closing
    // zero.
    case WM_GETTEXT: return wp && lp ? (LRESULT)pl_copy_text(combo_text(c), (char *)lp, (size_t)wp) : 0;
    case WM_COMMAND:
        // from the edit child
        if ((HWND)lp == c->edit_child) {
            int code = HIWORD(wp);
            HWND f = pl_get_focus();
            if (code == EN_SETFOCUS) pl_ctl_notify(h, CBN_SETFOCUS);
            else if (code == EN_KILLFOCUS && f != h) pl_ctl_notify(h, CBN_KILLFOCUS);
        }
        return 0;
    // Asks the dialog to leave arrow keys and characters to the combo.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        // The edit takes the focus in place of the combo and its whole text is selected.
        // CBN_SETFOCUS then comes from the edit's EN_SETFOCUS, so it is not sent here.
        if (c->edit_child) {
            pl_set_focus(c->edit_child);
            if (pl_alive(c->edit_child)) pl_send_message(c->edit_child, EM_SETSEL, 0, -1);
            return 0;
        }
        if (c->w) c->w->setFocus(Qt::OtherFocusReason);
        pl_ctl_notify(h, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // The edit's own EN_KILLFOCUS reports the loss, and a notice here would be a second one.
        if (c->edit_child) return 0;
        if (c->w && c->w->hasFocus()) c->w->clearFocus();
        // The list closes first, so the parent hears CBN_CLOSEUP before CBN_KILLFOCUS.
        if (c->dropped && it.cb()) it.cb()->hidePopup();
        pl_ctl_notify(h, CBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // F4 and Alt+Down (or Alt+Up; with Alt the key comes as a system
        // key) open and close the list, as users expect
        if (it.cb() && (msg == WM_KEYDOWN ? wp == VK_F4 : wp == VK_DOWN || wp == VK_UP)) {
            pl_send_message(h, CB_SHOWDROPDOWN, !c->dropped, 0);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        // a press on a drop-down list opens it, like the system's combos
        if (it.cb() && !c->edit_child) {
            if (pl_get_focus() != h) pl_set_focus(h);
            pl_send_message(h, CB_SHOWDROPDOWN, !c->dropped, 0);
            return 0;
        }
        break;
    case WM_SIZE:
        if (c->w) c->w->setGeometry(0, 0, LOWORD(lp), HIWORD(lp));
        // Follows the new geometry because it may ask for another height, which brings a further
        // WM_SIZE.
        fit_field(c);
        return 0;
    case WM_SETFONT: {
        LRESULT r;
        pl_ctl_common(c, msg, wp, lp, &r);
        // The edit is a window of its own and must be given the font too. The field is fitted
        // last, as its height depends on the new font.
        if (c->edit_child) pl_send_message(c->edit_child, WM_SETFONT, wp, lp);
        fit_field(c);
        return 0;
    }
    default: break;
    }
    return pl_ctl_default(c, msg, wp, lp);
}
}  // namespace

LRESULT pl_combo_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    return pl_ctl_dispatch(h, msg, wp, lp, DLGK_COMBOBOX, combo_message);
}

int pl_combo_lists_made() { return lists_made; }
