// A project of its own for the tests that fault the store's writes: its
// folders, opening and closing it as a run of the program would, and the
// messages shown meanwhile.
#pragma once
#include <functional>
#include <map>
#include <string>

struct FaultProject {
    std::string dir, proj;  // the projects folder (ending in '/') and "ROOF1.DIR" in it
    void open();
    void close();
};

// A new project "ROOF1" (closed) in a fresh folder for tag, or in projects
// when given, with a program folder and undo folder of its own; message
// boxes are answered.
void fp_setup(FaultProject *p, const char *tag, const std::string &projects = "");
// The message boxes shown, less the drawing's complaints about a test
// without a main window to draw in; '\n' after each.
std::string fp_messages();

using FPFOLDER = std::map<std::string, std::string>;

// What killing a change at each of its writes in turn found.
struct FPKILLS {
    int kills = 0;      // writes the change was killed at
    int recovered = 0;  // of them, those that left the commit marker
    bool ended = false; // a run reached the end before its kill point
};

// Kills act (run after setup, both in a child process) at its first,
// second, ... write until a run ends whole or limit runs were killed,
// putting the project folder back to start before each run. After each
// kill the project, opened again by reopen (which returns the messages
// shown), must have told of the recovery exactly when the commit marker
// was left, and hold before or after. what names the change in failures.
FPKILLS fp_kill_each_write(const FaultProject &p, const FPFOLDER &start, const FPFOLDER &before,
                           const FPFOLDER &after, const std::function<void()> &setup,
                           const std::function<void()> &act, const std::function<std::string()> &reopen,
                           long limit, const std::string &what);
