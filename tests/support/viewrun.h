// What the view's whole-program tests share: a fresh program folder with
// the test window, and counters of view redraws and of project files
// opened.
#pragma once
#include <functional>
#include <string>
#include <vector>

// Makes <tag>/PROG with a settings file for an 800 x 600 window at 20, 30
// followed by the extra lines, clears the dialog and message-box logs and
// returns <tag>, the folder the project lives in.
std::string viewrun_progdir(const char *tag, const std::vector<std::string> &settings, std::string *prog);
// Runs the program in prog with the steps (run_plnr) and stops counting
// redraws afterwards.
int viewrun_run(const std::string &prog, const std::vector<std::function<void()>> &steps);

// Redraws of the view, counted by the band requests they send the idle mode
// while viewrun_count_redraws(1) holds; project files opened while
// viewrun_count_opens(1) holds.
extern int viewrun_redraws, viewrun_opens;
void viewrun_count_redraws(int on);
void viewrun_count_opens(int on);
