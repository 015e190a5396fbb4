/*
 * Records what a dialog procedure receives and supplies the dialogs to run it on. The procedure
 * appends to one global vector, then lets a global hook answer, then applies its own defaults; the
 * trail is built from that vector. Both globals outlive a test, so the fixture resets them in
 * setup, where the templates are also parsed the first time.
 */
#include "tests/platform/dialog_support.h"

std::vector<DlgRec> g_dlg;
intptr_t (*g_dlg_hook)(HWND, UINT, WPARAM, LPARAM, bool *) = nullptr;

intptr_t recording_dlg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) g_dlg.push_back({dlg, msg, 0, 0, lp});
    // The low word of wp is the control id and the high word the notification code: 0x03000064 is
    // recorded as id 100, code 768.
    if (msg == WM_COMMAND) g_dlg.push_back({dlg, msg, LOWORD(wp), HIWORD(wp), lp});
    // The code is copied out now because lp points to the sender's NMHDR, which need not outlive
    // the message.
    if (msg == WM_NOTIFY) g_dlg.push_back({dlg, msg, ((NMHDR *)lp)->code, 0, lp});
    // Recording comes first, so commands the hook handles still show in the trail, ahead of those
    // from any dialog the hook opens.
    if (g_dlg_hook) {
        bool handled = false;
        intptr_t r = g_dlg_hook(dlg, msg, wp, lp, &handled);
        if (handled) return r;
    }
    // TRUE leaves the initial focus to the dialog manager; a hook that moves the focus itself
    // answers FALSE.
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        pl_end_dialog(dlg, LOWORD(wp));
        return TRUE;
    }
    return FALSE;
}

std::string command_trail()
{
    std::string s;
    for (auto &r : g_dlg)
        if (r.msg == WM_COMMAND) s += (s.empty() ? "" : " ") + std::to_string(r.id) + ":" + std::to_string(r.code);
    return s;
}

// Control order in T_ALL matters: the tests expect 16 items with OK at index 14, and "&Name:"
// passes the focus to the edit after it.
static const char *test_templates = R"(
# every control kind, driven by id
dialog T_ALL
  caption "All Controls"
  size 260 200
  style popup caption sysmenu modalframe centered
  ltext -1 "&Name:" 7 9 30 8
  edit 100 "" 40 7 100 12 uppercase
  groupbox -1 "Options" 7 24 120 50
  checkbox 101 "&Tapered" 12 34 55 10 group
  3state 102 "C&rickets" 12 46 55 10
  radiobutton 103 "&Left" 70 34 50 10 group tabstop
  radiobutton 104 "R&ight" 70 46 50 10
  ltext -1 "&Items:" 7 80 40 8
  listbox 105 "" 7 90 80 50 sort usetabstops
  combobox 106 "" 95 90 80 60 dropdownlist
  combobox 107 "" 95 108 80 60 dropdown sort
  edit 108 "" 180 7 70 40 multiline autovscroll wantreturn vscroll
  scrollbar 109 "" 180 60 70 10 horz
  icon -1 "MirelIcon" 180 80 20 20
  defpushbutton IDOK "OK" 150 180 50 14 group
  pushbutton IDCANCEL "Cancel" 205 180 50 14
end

dialog T_OUTER
  caption "Outer"
  size 120 60
  edit 100 "" 7 7 100 12
  pushbutton 200 "&More..." 7 30 50 14
  defpushbutton IDOK "OK" 63 30 50 14
  pushbutton IDCANCEL "Cancel" 63 44 50 14
end

dialog T_INNER
  caption "Inner"
  size 100 40
  style popup caption modalframe centered
  ltext -1 "Inner dialog" 7 7 80 8
  defpushbutton IDOK "OK" 7 20 40 14
  pushbutton IDCANCEL "Cancel" 50 20 40 14
end

dialog T_PAGE1
  caption "First"
  size 150 80
  style child control
  ltext -1 "&Width:" 7 9 30 8
  edit 100 "" 40 7 60 12
end

dialog T_PAGE2
  caption "Second"
  size 160 90
  style child control
  checkbox 101 "&Flag" 7 7 60 10
end

dialog T_PAGE3
  caption "Third"
  size 150 80
  style child control
  combobox 102 "" 7 7 80 60 dropdownlist
end

dialog T_MISC
  caption "Misc"
  size 200 120
  combobox 110 "" 7 7 80 60 simple
  combobox 111 "" 100 7 80 60 dropdownlist ownerdrawfixed
  listbox 112 "" 7 60 80 50 extendedsel
  custom "T:GRID" 113 "" 100 60 60 30 tabstop
  defpushbutton IDOK "OK" 140 100 50 14
end
)";

void load_test_templates()
{
    static bool done = false;
    if (done) return;
    // Set before parsing, so a failed parse is reported once and not retried by later tests.
    done = true;
    std::string err;
    ASSERT_TRUE(pl_parse_dialog_templates(test_templates, &err)) << err;
}

void DlgTest::SetUp()
{
    td_init();
    td_reset_queue();
    td_set_idle_hook(nullptr);
    td_set_pretranslate(nullptr);
    td_dialog_clear();
    td_msgbox_clear();
    load_test_templates();
    g_dlg.clear();
    g_dlg_hook = nullptr;
}

void DlgTest::TearDown()
{
    // Cleared before the queue is drained, so late messages cannot reach the finished test's hook.
    g_dlg_hook = nullptr;
    td_run_until_idle();
    td_reset_queue();
    td_dialog_clear();
    td_key_up(VK_MENU);
    td_key_up(VK_SHIFT);
    td_key_up(VK_CONTROL);
    td_reset_queue();
}
