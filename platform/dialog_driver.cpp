// The test driver's answers to modal dialogs and property sheets.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QMenuBar>
#include <QFontMetrics>
#include <QPixmap>
#include <algorithm>
#include <QPushButton>
#include <QTabWidget>
#include <deque>

#include "platform/dialog_driver.h"
#include "platform/dialog_qt.h"
#include "platform/gdi_qt.h"

namespace {
// Lets a test stand in for the user of a dialog: an answer is a callback stored under a dialog
// name, and td_dialog_answer_step binds it to an open dialog and runs it one step at a time.
// Queued answers are used up when they match, standing ones are copied and stay. The callbacks can
// then find controls, press buttons and read text through the td_ helpers. The rest of the code
// looks at the toolkit's widgets behind a window: it sends them key and mouse events, grabs them
// as pictures, and measures whether a control's text fits.
struct Answer {
    std::string name;
    TD_DIALOG_FN fn;
    void *ctx;
};
// Searched by name from the front, so answers for different names may be queued in any order,
// while two for the same name are used in the order queued.
std::deque<Answer> answers;
// Set up before main by test programs: made on first use.
std::vector<Answer> &standing_answers()
{
    // A local static is built on the first call, so an answer registered from another file's
    // static initializer finds a constructed list.
    static std::vector<Answer> list;
    return list;
}
std::vector<std::string> log_names;
// The answer running for each open dialog (nested dialogs have their own).
std::vector<std::pair<HWND, Answer>> running;

// Compares names without case, byte by byte. The casts to unsigned char are needed because toupper
// is undefined for negative values, which bytes above 127 can be where char is signed.
bool same(const std::string &a, const std::string &b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper((unsigned char)a[i]) != std::toupper((unsigned char)b[i])) return false;
    return true;
}
}  // namespace

void td_dialog_queue_answer(const char *name, TD_DIALOG_FN fn, void *ctx)
{
    // A null name is stored as the empty string, and td_dialog_answer_step treats a dialog's null
    // name the same way, so the two match.
    answers.push_back({name ? name : "", fn, ctx});
}
void td_dialog_standing_answer(const char *name, TD_DIALOG_FN fn, void *ctx)
{
    std::string n = name ? name : "";
    std::vector<Answer> &standing = standing_answers();
    // An earlier entry of that name is removed first, so a name has at most one standing answer
    // and the newest wins. The loop must stop after the erase, which invalidates the iterator.
    for (auto it = standing.begin(); it != standing.end(); ++it)
        if (same(it->name, n)) {
            standing.erase(it);
            break;
        }
    if (fn) standing.push_back({n, fn, ctx});
}
const std::vector<std::string> &td_dialog_log() { return log_names; }
void td_dialog_clear()
{
    answers.clear();
    log_names.clear();
    // A dialog still open past step 0 loses its answer here and does not pick up another, because
    // matching is done at step 0 only.
    running.clear();
}

// The caller keeps step for each dialog, starting at 0. A return of 1 means a callback ran and the
// queue should be looked at again, 0 that there is nothing to run. A callback returning 1, 1, 0 is
// called with steps 0, 1 and 2; step then becomes -1, and the next call returns 0.
int td_dialog_answer_step(HWND dlg, const char *name, int *step)
{
    Answer *a = nullptr;
    for (auto &r : running)
        if (r.first == dlg) a = &r.second;
    // Logging and matching happen at step 0 only, so a dialog is logged once and does not take a
    // second queued answer after its first is done.
    if (!a && *step == 0) {
        log_names.push_back(name ? name : "");
        for (auto it = answers.begin(); it != answers.end(); ++it)
            if (same(it->name, name ? name : "")) {
                // The answer is copied into running before it is erased from the queue, and the
                // pointer is taken from the copy.
                running.push_back({dlg, *it});
                answers.erase(it);
                a = &running.back().second;
                break;
            }
        std::vector<Answer> &standing = standing_answers();
        // Tried only when no queued answer matched; the first match sets a, which ends this loop
        // and skips the search for "*".
        for (auto it = standing.begin(); !a && it != standing.end(); ++it)
            if (same(it->name, name ? name : "")) {
                // Answered in the background: not a dialog the test opened.
                log_names.pop_back();
                running.push_back({dlg, *it});
                a = &running.back().second;
            }
        // "*" answers every dialog nothing else answers, and it is logged.
        for (auto it = standing.begin(); !a && it != standing.end(); ++it)
            if (it->name == "*") {
                running.push_back({dlg, *it});
                a = &running.back().second;
            }
        if (!a) {
            *step = -1;  // logged, no answer
            return 0;
        }
    }
    if (!a) return 0;
    // A callback may open a nested dialog, whose own answer is added to running and can move the
    // vector's elements. The copy keeps function and context valid through the call.
    Answer copy = *a;
    int again = copy.fn(dlg, (*step)++, copy.ctx);
    // The answer is finished when the callback says so, or when its step destroyed or ended the
    // dialog. The entry is then looked up again by handle, since running may have changed during
    // the call.
    if (!again || !pl_alive(dlg) || (pl_dialog_of(dlg) && pl_dialog_of(dlg)->ended)) {
        for (auto it = running.begin(); it != running.end(); ++it)
            if (it->first == dlg) {
                running.erase(it);
                break;
            }
        *step = -1;
        return 1;  // look at the queue again: the answer may have queued input
    }
    return 1;
}

// The dialog's own controls come first, so an id used by both a sheet and its shown page yields
// the sheet's control.
HWND td_dlg_item(HWND dlg, int id)
{
    if (!pl_alive(dlg)) return nullptr;
    if (HWND c = pl_get_dlg_item(dlg, id)) return c;
    if (HWND p = td_sheet_page(dlg)) return pl_get_dlg_item(p, id);
    return nullptr;
}

int td_combo_lists_made(void) { return pl_combo_lists_made(); }

int td_dlg_press(HWND dlg, int id)
{
    HWND b = td_dlg_item(dlg, id);
    if (!b || !pl_is_window_enabled(b)) return 0;
    // The message is sent, not posted, so the click's handlers have run when this returns and may
    // already have ended the dialog.
    pl_send_message(b, BM_CLICK, 0, 0);
    return 1;
}

std::string td_dlg_text(HWND dlg, int id)
{
    HWND c = td_dlg_item(dlg, id);
    if (!c) return std::string();
    int n = pl_get_window_text_length(c);
    // One byte more than the reported length leaves room for the terminator; the resize below cuts
    // the string to the count really copied.
    std::string s((size_t)n + 1, '\0');
    n = pl_get_window_text(c, &s[0], n + 1);
    s.resize((size_t)n);
    return s;
}

HWND td_sheet_page(HWND sheet)
{
    // A dialog counts as a sheet when it has the tab control ID_PAGE_TABS; for other dialogs the
    // result is null.
    if (!pl_alive(sheet) || !pl_get_dlg_item(sheet, ID_PAGE_TABS)) return nullptr;
    // Clears the result slot first, so that a value left there by an earlier message is not taken
    // for a page handle.
    pl_set_window_long(sheet, DWLP_MSGRESULT, 0);
    return (HWND)pl_send_message(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
}

int td_sheet_select(HWND sheet, int index)
{
    if (!pl_alive(sheet)) return 0;
    return (int)pl_send_message(sheet, PSM_SETCURSEL, (WPARAM)index, 0);
}

std::vector<std::string> td_sheet_titles(HWND sheet)
{
    // Stays empty when the window is gone, has no tab control, or that control is not shown by a
    // QTabWidget. Titles come out as UTF-8.
    std::vector<std::string> out;
    HWND tabs = pl_alive(sheet) ? pl_get_dlg_item(sheet, ID_PAGE_TABS) : nullptr;
    pl_ctl *c = tabs ? pl_ctl_of(tabs) : nullptr;
    auto *tw = c ? qobject_cast<QTabWidget *>(c->w) : nullptr;
    for (int i = 0; tw && i < tw->count(); ++i) out.push_back(tw->tabText(i).toStdString());
    return out;
}

int td_save_window_png(HWND hwnd, const char *path)
{
    // Only a window with an outer widget of its own can be saved; others give 0, as does a failed
    // write.
    if (!pl_alive(hwnd) || !hwnd->outer) return 0;
    QPixmap p = hwnd->outer->grab();
    return p.save(QString::fromLocal8Bit(path), "PNG") ? 1 : 0;
}

HBITMAP td_grab_dropdown(HWND combo)
{
    pl_ctl *c = pl_alive(combo) ? pl_ctl_of(combo) : nullptr;
    auto *cb = c ? qobject_cast<QComboBox *>(c->w) : nullptr;
    if (!cb || !c->dropped || !cb->view()->isVisible()) return nullptr;
    // Grabbing the viewport leaves out the list's frame and scroll bars. RGB32 uses four bytes a
    // pixel, so rows have no padding and the bits fit a 32-bit bitmap directly.
    QImage img = cb->view()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (img.isNull()) return nullptr;
    return pl_create_bitmap(img.width(), img.height(), 1, 32, img.constBits());
}

int td_display_enabled(HWND hwnd) { return pl_qt_input_reaches(hwnd) ? 1 : 0; }

int td_display_menu_title_enabled(HWND hwnd, int pos)
{
    if (!pl_alive(hwnd) || !hwnd->bar) return -1;
    // Positions count the bar's actions in order, from 0.
    QList<QAction *> titles = hwnd->bar->actions();
    if (pos < 0 || pos >= titles.size()) return -1;
    return titles[pos]->isEnabled() ? 1 : 0;
}

namespace {
// How far an owner-drawn entry reaches as its owner draws it in the field
// (swatch, gap, text, whatever it draws): the entry is drawn into a strip
// far wider than the field, and the last column that differs from the
// strip's right end is its extent.
int owner_drawn_width(HWND ctl, pl_ctl *c, int item, int room)
{
    // The strip is four times the field but at least 400 pixels: a field of 80 gives 400, one of
    // 150 gives 600. An entry too wide for the field can thus show its full extent.
    int w = std::max(4 * room, 400), h = c->item_height > 0 ? c->item_height : 16;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    HDC dc = pl_dc_for_image(&img);
    DRAWITEMSTRUCT di{ODT_COMBOBOX, (UINT)pl_get_dlg_ctrl_id(ctl), (UINT)item, ODA_DRAWENTIRE, ODS_COMBOBOXEDIT,
                      ctl, dc, RECT{0, 0, w, h}, item < (int)c->data.size() ? c->data[(size_t)item] : 0};
    // The owner draws through the same WM_DRAWITEM message to the parent as for real painting,
    // with ODS_COMBOBOXEDIT set so that it draws the entry as in the field.
    pl_send_message(pl_get_parent(ctl), WM_DRAWITEM, (WPARAM)di.CtlID, (LPARAM)&di);
    pl_delete_dc(dc);
    // Each row is compared with its own last pixel, so a background the owner filled across the
    // strip counts as empty. If column 57 is the last that differs, the extent is 58; a strip with
    // no difference gives 0.
    for (int x = w - 1; x >= 0; --x)
        for (int y = 0; y < h; ++y)
            if (img.pixel(x, y) != img.pixel(w - 1, y)) return x + 1;
    return 0;
}
}  // namespace

// Picks the measurement by widget class. A window without a widget, or of a class not listed,
// counts as fitting. The order matters: QPushButton is also a QAbstractButton, so it has to be
// tested first.
int td_control_text_fits(HWND ctl)
{
    pl_ctl *c = pl_alive(ctl) ? pl_ctl_of(ctl) : nullptr;
    if (!c || !c->w) return 1;
    QWidget *w = c->w;
    if (auto *l = qobject_cast<QLabel *>(w)) {
        QString t = l->text();
        if (t.isEmpty() || l->textFormat() == Qt::RichText) return 1;
        // The mnemonic marker is not drawn as a character, so it must not add to the width.
        t.remove(QLatin1Char('&'));
        QFontMetrics fm = l->fontMetrics();
        int width = l->contentsRect().width() - 2 * l->margin();
        // Lines count, not pixels: a dialog's text line is a little lower
        // than the font's spacing, as on the desktop it was made for.
        int lines = std::max(1, (l->contentsRect().height() + fm.lineSpacing() / 2) / fm.lineSpacing());
        int flags = l->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
        // The height of 100000 leaves wrapping free to run past the label, so the result shows how
        // much height the text really needs.
        QRect need = fm.boundingRect(QRect(0, 0, width, 100000), flags, t);
        // Both heights are rounded to the nearest whole line. With a spacing of 16, text 32 high
        // needs 2 lines; a label 26 high has (26 + 8) / 16 = 2 and fits, one 23 high has 1 and
        // does not.
        int need_lines = (need.height() + fm.lineSpacing() / 2) / fm.lineSpacing();
        return need.width() <= width && need_lines <= lines ? 1 : 0;
    }
    if (auto *g = qobject_cast<QGroupBox *>(w)) {
        // the title sits after the frame's corner
        return g->fontMetrics().horizontalAdvance(g->title()) + 16 <= g->width() ? 1 : 0;
    }
    if (auto *p = qobject_cast<QPushButton *>(w)) {
        QString t = p->text();
        t.remove(QLatin1Char('&'));
        // Six pixels are kept beyond the text, so a caption 70 wide needs a button of at least 76.
        return p->fontMetrics().horizontalAdvance(t) + 6 <= p->width() ? 1 : 0;
    }
    // For check boxes and radio buttons the size hint covers the indicator and its gap as well as
    // the text.
    if (auto *b = qobject_cast<QAbstractButton *>(w)) return b->sizeHint().width() <= b->width() ? 1 : 0;
    if (auto *cb = qobject_cast<QComboBox *>(w)) {
        // every entry, in the box beside the arrow
        QStyleOptionComboBox opt;
        opt.initFrom(cb);
        opt.editable = cb->isEditable();
        // The style gives the field without frame and arrow, and its answer depends on whether the
        // box is editable, so opt.editable must be set before.
        int room = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb).width();
        bool owner = pl_get_window_long(ctl, GWL_STYLE) & CBS_OWNERDRAWFIXED;
        QFontMetrics fm = cb->fontMetrics();
        for (int i = 0; i < cb->count(); ++i) {
            // a text is drawn a pixel in from each side of the field; its
            // ink may reach past its advance
            QString t = cb->itemText(i);
            // The right edge of a Qt rectangle is its last pixel, hence the + 1. An advance of 40
            // with ink up to pixel 41 needs 2 + 42 = 44.
            int need = owner ? owner_drawn_width(ctl, c, i, room)
                             : 2 + std::max(fm.horizontalAdvance(t), fm.boundingRect(t).right() + 1);
            if (need > room) return 0;
        }
        return 1;
    }
    if (auto *l = qobject_cast<QListWidget *>(w)) {
        // Every line whole in view, or within reach of the horizontal bar;
        // a line is drawn 2 pixels in. Lines in columns at tab stops are
        // laid out by their owner.
        QFontMetrics fm(l->font());
        int widest = 0;
        for (int i = 0; i < l->count(); ++i) {
            QString t = l->item(i)->text();
            if (!t.contains(QLatin1Char('\t'))) widest = std::max(widest, 2 + fm.horizontalAdvance(t));
        }
        int shown = l->viewport()->width();
        QScrollBar *h = l->horizontalScrollBar();
        // The bar's maximum plus the visible width is the furthest pixel that scrolling can reach:
        // a line of 300 in a view of 200 needs a maximum of at least 100.
        if (widest > shown && !(h && h->isVisibleTo(l) && h->maximum() + shown >= widest)) return 0;
        // Whole lines only, unless the list says otherwise: the room inside
        // the frame and beside a shown bar is a whole number of lines.
        if (pl_get_window_long(ctl, GWL_STYLE) & LBS_NOINTEGRALHEIGHT) return 1;
        // An empty list has no row to measure, so the control is asked for its item height
        // instead.
        int rowh = l->count() ? l->sizeHintForRow(0) : (int)pl_send_message(ctl, LB_GETITEMHEIGHT, 0, 0);
        // Visibility is asked relative to the list, so a bar counts even while the dialog itself
        // is not on screen.
        int bar = h && h->isVisibleTo(l) ? l->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, l) : 0;
        int room = l->contentsRect().height() - bar;
        // Rows of 13 in a room of 130 leave no remainder and fit; 135 leaves 5, part of a line.
        // The test for a positive height also guards the division.
        return rowh > 0 && room % rowh == 0 ? 1 : 0;
    }
    if (auto *tw = qobject_cast<QTabWidget *>(w)) {
        // every tab title shown whole, without scroll arrows
        QTabBar *bar = tw->tabBar();
        // The tab bar's size hint is the width of its tabs side by side; when that exceeds the
        // control, scroll arrows are needed.
        return bar->sizeHint().width() <= tw->width() ? 1 : 0;
    }
    return 1;
}

void td_display_key(HWND hwnd, int vk)
{
    HWND top = pl_alive(hwnd) ? pl_top_level(hwnd) : nullptr;
    if (!pl_alive(top) || !top->outer) return;
    // Stays 0 for a key not in the list below, and then nothing is sent.
    int key = 0;
    QString text;
    if (vk >= VK_F1 && vk <= VK_F12) key = Qt::Key_F1 + (vk - VK_F1);
    else if (vk >= 'A' && vk <= 'Z') {
        key = Qt::Key_A + (vk - 'A');
        // Letters are typed without Shift, so the text is the lower-case form: 65 for A becomes 97
        // for a.
        text = QString(QChar(vk + 32));
    } else if (vk == VK_TAB) {
        key = Qt::Key_Tab;
        text = "\t";
    } else if (vk == VK_ESCAPE) {
        key = Qt::Key_Escape;
        text = QString(QChar(27));
    } else if (vk == VK_RETURN) {
        key = Qt::Key_Return;
        text = "\r";
    } else if (vk == VK_DOWN) {
        key = Qt::Key_Down;
    }
    if (!key) return;
    // Sending to the native window lets the toolkit do its own routing to the focus widget. Before
    // that window exists there is no handle, and the focus widget, or else the outer widget, gets
    // the event directly.
    QObject *to = top->outer->windowHandle();
    if (!to) to = QApplication::focusWidget() ? QApplication::focusWidget() : top->outer;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &release);
}

void td_display_text(HWND hwnd, const char *utf8)
{
    HWND top = pl_alive(hwnd) ? pl_top_level(hwnd) : nullptr;
    if (!pl_alive(top) || !top->outer || !utf8) return;
    QObject *to = top->outer->windowHandle();
    if (!to) to = QApplication::focusWidget() ? QApplication::focusWidget() : top->outer;
    // Going through UCS-4 makes a character outside the basic plane one key, where UTF-16 would
    // split it into two halves.
    for (char32_t u : QString::fromUtf8(utf8).toUcs4()) {
        QString text = QString::fromUcs4(&u, 1);
        // The toolkit's code of a character key is its upper-case form.
        int key = u == ' ' ? Qt::Key_Space : (int)QChar::toUpper(u);
        for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(t, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(to, &e);
        }
    }
}

void td_display_click(HWND hwnd)
{
    pl_ctl *c = pl_alive(hwnd) ? pl_ctl_of(hwnd) : nullptr;
    // A control is clicked on its own widget, another window on its client area.
    QWidget *w = c && c->w ? c->w : pl_alive(hwnd) ? hwnd->client : nullptr;
    QWindow *win = w && w->window() ? w->window()->windowHandle() : nullptr;
    if (!win) return;
    // The event goes to the top-level window, so the middle point is mapped into that window's
    // coordinates; the widget's own would hit another spot.
    QPoint mid = w->rect().center(), at = w->mapTo(w->window(), mid), global = w->mapToGlobal(mid);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The button state is that after the event: the left button is down on the press and no
        // longer on the release.
        QMouseEvent e(t, at, at, global, Qt::LeftButton, t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(win, &e);
    }
}

HBITMAP td_grab_control(HWND ctl)
{
    pl_ctl *c = pl_alive(ctl) ? pl_ctl_of(ctl) : nullptr;
    if (!c || !c->w) return nullptr;
    // The grab renders the widget with its children, and RGB32 again gives rows without padding
    // for the 32-bit bitmap.
    QImage img = c->w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (img.isNull()) return nullptr;
    return pl_create_bitmap(img.width(), img.height(), 1, 32, img.constBits());
}
