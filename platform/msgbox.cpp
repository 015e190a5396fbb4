/*
 * Shows a message box and returns the ID of the button pressed, using Qt's own exec loop. When
 * autoanswer is on or no application object exists, nothing is shown: the answer is the front of
 * the queue filled by the test functions, or the box's first button if the queue is empty. Such
 * answers are logged with the texts and flags.
 */
#include "platform/msgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <deque>

#include "platform/testdrv.h"

namespace {
bool autoanswer = false;
std::deque<int> queued;
std::vector<TD_MSGBOX> box_log;

int first_button(UINT flags)
{
    switch (flags & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;
    }
}
}  // namespace

void td_msgbox_autoanswer(int on) { autoanswer = on != 0; }
void td_msgbox_queue_answer(int button) { queued.push_back(button); }
const std::vector<TD_MSGBOX> &td_msgbox_log() { return box_log; }
void td_msgbox_clear() { box_log.clear(); queued.clear(); }

int pl_message_box(HWND, const char *text, const char *caption, UINT flags)
{
    if (!text) text = "";
    if (!caption) caption = "";
    // qApp is null until an application object is constructed, and no widget can be created before
    // that.
    if (autoanswer || !qApp) {
        int answer = first_button(flags);
        if (!queued.empty()) {
            answer = queued.front();
            queued.pop_front();
        }
        box_log.push_back({caption, text, flags, answer});
        // Without autoanswer nobody expects a silent reply, so the text goes to stderr.
        if (!autoanswer) std::fprintf(stderr, "%s: %s\n", caption, text);
        return answer;
    }

    QMessageBox box;
    box.setWindowTitle(QString::fromLatin1(caption));
    box.setText(QString::fromLatin1(text));
    box.setWindowModality(Qt::ApplicationModal);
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
    int r = box.exec();
    // exec returns Qt's button value, which differs from our IDs: QMessageBox::Yes becomes IDYES,
    // 6.
    for (auto &m : map)
        if (m.qt == r) return m.id;
    return IDCANCEL;
}
