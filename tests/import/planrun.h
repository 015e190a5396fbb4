// What the plan-image tests of the running program share: a program folder
// whose open dialog starts among plan files, the open dialog answered, and
// the plan keys of a project's settings file.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"

// The open dialog's answer: the name typed, the plan scale, the button.
struct PlanChoice {
    std::string name, scale;
    int press;  // 105 OK, 106 Cancel
};
// Answers OpenDlg with the PlanChoice ctx points to.
int answer_plandlg(HWND dlg, int step, void *ctx);

std::string plan_fixture(const std::string &name);
void copy_file(const std::string &from, const std::string &to);

// A program folder whose open dialog starts in a folder of plan files: the
// fixtures under upper-case names (PLAN.TIF, MULTI.TIF, TURNED.TIF,
// SHEET.CAL) and a TIFF that is not one (BROKEN.TIF). Returns the projects'
// folder.
std::string prog_with_plans(const char *tag, int extension, int reminder, std::string *prog);

// The plan keys of a project's settings file, read straight from its
// 290-byte records.
std::vector<std::pair<std::string, std::string>> plan_keys(const std::string &dir, const char *project);
