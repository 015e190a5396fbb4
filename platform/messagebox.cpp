/*
 * Shows modal message boxes through QMessageBox while the program's own message loop keeps
 * running, and lets a test driver answer them. With autoanswer on, pl_message_box takes an answer
 * from the queue, logs it and returns without showing anything. Otherwise it disables windows,
 * opens the box, runs pl_run_modal_loop until the box finishes, then enables the windows again and
 * gives back activation and focus. The td_ functions work on the same state: the answer queue, the
 * log and the pointer to the open box.
 */
#include "platform/messagebox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <deque>

#include "platform/dialog_qt.h"
#include "platform/testdrv.h"
#include "platform/window_qt.h"

namespace {
bool autoanswer = false;
// The innermost open box, null when none is up. It points to a local of pl_message_box, which
// restores the outer value before returning, so boxes can nest.
QMessageBox *shown_box = nullptr;
std::deque<int> queued;
std::vector<TD_MSGBOX> box_log;

int first_button(UINT flags)
{
    // The low four bits hold the button set; icon and default flags are masked off. MB_YESNO |
    // MB_ICONQUESTION is 0x24, which leaves 4 and gives IDYES.
    switch (flags & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;
    }
}

// Whether the answer fits the box's buttons.
bool fits(UINT flags, int answer)
{
    switch (flags & 0xF) {
    case MB_OKCANCEL: return answer == IDOK || answer == IDCANCEL;
    case MB_YESNO: return answer == IDYES || answer == IDNO;
    case MB_YESNOCANCEL: return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    default: return answer == IDOK;
    }
}
// A message box is the toolkit's window, outside our queue: F1 there goes
// to the keyboard filter all the same (the program's help for the command
// that asks).
class BoxKeys : public QObject {
protected:
    // The hooks are asked only when pl_f1_press accepts the event. If they return 0, the box
    // handles the key itself.
    bool eventFilter(QObject *, QEvent *e) override { return pl_f1_press(e) && pl_key_hooks_swallow(VK_F1, true) != 0; }
};
}  // namespace

int td_msgbox_key(int vk)
{
    if (!shown_box || vk != VK_F1) return 0;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers before it returns, so the events can live on the stack and the box's
    // filter has already run. The result 1 means sent, not that a hook took the key.
    QCoreApplication::sendEvent(shown_box, &press);
    QCoreApplication::sendEvent(shown_box, &release);
    return 1;
}

void td_msgbox_autoanswer(int on) { autoanswer = on != 0; }
void td_msgbox_queue_answer(int button) { queued.push_back(button); }
const std::vector<TD_MSGBOX> &td_msgbox_log() { return box_log; }
void td_msgbox_clear() { box_log.clear(); queued.clear(); }

int td_msgbox_press(int button, int queued)
{
    if (!shown_box) return 0;
    struct { QMessageBox::StandardButton qt; int id; } map[] = {
        {QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL},
        {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    // button() is null for a button the box does not have, so pressing IDYES on an OK box falls
    // through to 0.
    for (auto &m : map)
        if (m.id == button && shown_box->button(m.qt)) {
            // The queued click happens once events are processed again, after this function has
            // returned; the direct one clicks within this call.
            if (queued) QMetaObject::invokeMethod(shown_box->button(m.qt), "click", Qt::QueuedConnection);
            else shown_box->button(m.qt)->click();
            return 1;
        }
    return 0;
}

// Task-modal: every enabled top-level window of ours is disabled while the box is up.
void pl_msgbox_disable_all(std::vector<HWND> &disabled)
{
    // Only windows that are enabled now are collected, so one that was already disabled stays so
    // after pl_msgbox_enable_again.
    for (HWND w : pl_all_windows())
        if (w->alive && !(w->style & WS_CHILD) && w->enabled) disabled.push_back(w);
    for (HWND w : disabled) pl_enable_window(w, FALSE);
}

void pl_msgbox_enable_again(const std::vector<HWND> &disabled)
{
    // A window may have been destroyed while the box was up.
    for (HWND w : disabled)
        if (pl_alive(w)) pl_enable_window(w, TRUE);
}

int pl_message_box(HWND owner, const char *text, const char *caption, UINT flags)
{
    if (!text) text = "";
    if (!caption) caption = "";
    td_busy_note("box", 0, text);
    if (autoanswer) {
        int answer = first_button(flags);
        if (!queued.empty()) {
            answer = queued.front();
            queued.pop_front();
            // An answer that does not fit is still used up: IDYES queued for an MB_OK box is
            // reported and IDOK returned.
            if (!fits(flags, answer)) {
                std::fprintf(stderr, "td_msgbox: queued answer %d does not fit box \"%s\"\n", answer, text);
                answer = first_button(flags);
            }
        }
        box_log.push_back({caption, text, flags, answer});
        td_watch_text(caption);
        td_watch_text(text);
        return answer;
    }
    pl_ensure_app();

    std::vector<HWND> disabled;
    // Read before any window is disabled, so these are what the user was working in.
    HWND active = pl_get_active_window(), focus = pl_get_focus();
    // Without an owner the box is task-modal even if the flag is missing. With one, only its
    // top-level window is disabled, and only if enabled, so a nested box does not enable what an
    // outer box disabled.
    if ((flags & MB_TASKMODAL) || !owner) pl_msgbox_disable_all(disabled);
    else if (pl_alive(owner) && pl_is_window_enabled(pl_top_level(owner))) {
        disabled.push_back(pl_top_level(owner));
        pl_enable_window(disabled.back(), FALSE);
    }

    QMessageBox box;
    box.setWindowTitle(pl_qstring(caption));
    box.setText(pl_qstring(text));
    box.setWindowModality(Qt::ApplicationModal);
    switch (flags & 0xF0) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct { QMessageBox::StandardButton qt; int id; } map[] = {
        {QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL},
        {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    QMessageBox::StandardButtons buttons;
    switch (flags & 0xF) {
    case MB_OKCANCEL: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MB_YESNO: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case MB_YESNOCANCEL: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    default: buttons = QMessageBox::Ok; break;
    }
    box.setStandardButtons(buttons);
    // The second button is Cancel for OK/Cancel and No for both Yes sets. An MB_OK box has
    // neither, so its default stays.
    if (flags & MB_DEFBUTTON2) {
        QMessageBox::StandardButton second = (flags & 0xF) == MB_OKCANCEL ? QMessageBox::Cancel : QMessageBox::No;
        if (box.button(second)) box.setDefaultButton(second);
    }
    // Our own modal loop keeps the program's timers and paints going underneath.
    int done = 0;
    QObject::connect(&box, &QMessageBox::finished, &box, [&done](int) {
        done = 1;
        // A real click ends the box inside Qt's event processing: nothing of
        // ours would otherwise arrive to let the loop see it.
        pl_wake_queue();
    });
    BoxKeys keys;
    box.installEventFilter(&keys);
    // Key events go first to the child with the focus, so the children need the filter too. This
    // must follow setStandardButtons, as findChildren sees only existing widgets.
    for (QWidget *w : box.findChildren<QWidget *>()) w->installEventFilter(&keys);
    QMessageBox *outer_box = shown_box;
    shown_box = &box;
    box.open();
    pl_run_modal_loop(&done);
    shown_box = outer_box;
    // The loop also ends on WM_QUIT, with done still 0 and the box still open.
    if (!done) box.close();
    int answer = IDCANCEL;
    QAbstractButton *clicked = box.clickedButton();
    for (auto &m : map)
        if (clicked && box.button(m.qt) == clicked) answer = m.id;
    // Without a click, a box with a Cancel button keeps IDCANCEL; the sets without one get IDOK or
    // IDNO, so the caller sees a button the box has.
    if (!clicked && (flags & 0xF) == MB_OK) answer = IDOK;
    if (!clicked && (flags & 0xF) == MB_YESNO) answer = IDNO;

    pl_msgbox_enable_again(disabled);
    if (pl_alive(active)) pl_set_active_window(active);
    pl_modal_give_back(active, focus);
    return answer;
}
