// Runs the whole program (start-up, loop, shut-down) headless in a fresh
// program folder, with test steps taken each time the loop runs idle.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "model/geometry.h"
#include "platform/types.h"

// Starts plnr_main with prog_dir set to folder (a settings file may be
// written there first). Each step runs at one idle point of the loop; after
// the last step the main window is closed as by its close box. Returns
// plnr_main's result.
// With close_after false the steps must end the run themselves; args are
// the command line after the program's name.
int run_plnr(const std::string &folder, const std::vector<std::function<void()>> &steps, bool close_after = true,
             const std::vector<std::string> &args = {});
// The names the stand-ins recorded during the last run.
std::vector<std::string> standin_calls();
// Writes a settings file with these lines (CR LF) into folder.
void write_ini(const std::string &folder, const std::vector<std::string> &lines);
// Value of key in the folder's settings file, "" when missing.
std::string ini_value(const std::string &folder, const std::string &key);

// The main window's pixel of a world point in the current view.
POINT world_pixel(pnt w);
// The mouse moved onto a world point (dx, dy pixels aside) and clicked.
void click_world(pnt w, int dx = 0, int dy = 0);
// Texts of the message boxes shown since the log was cleared.
std::vector<std::string> msgbox_texts();
// A step that opens (or makes) the project name in the projects folder dir.
std::function<void()> open_project_step(const std::string &dir, const char *name);
