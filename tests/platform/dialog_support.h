// Shared by the dialog tests: a recording dialog procedure and the test
// templates, parsed from text once.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/propsheet.h"
#include "platform/testdrv.h"

struct DlgRec {
    HWND dlg;
    UINT msg;
    int id;     // WM_COMMAND: control id; WM_NOTIFY: notification code
    int code;   // WM_COMMAND: notification code
    LPARAM lp;
};
extern std::vector<DlgRec> g_dlg;
// What the recording procedure does beyond recording; returns the result
// (set *handled to answer).
extern intptr_t (*g_dlg_hook)(HWND, UINT, WPARAM, LPARAM, bool *handled);

// Records WM_INITDIALOG, WM_COMMAND and WM_NOTIFY; ends the dialog on IDOK
// and IDCANCEL with that id unless the hook handled the command.
intptr_t recording_dlg_proc(HWND, UINT, WPARAM, LPARAM);
// "id:code" of the recorded commands, one string, e.g. "100:768 1:0".
std::string command_trail();
void load_test_templates();

class DlgTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
