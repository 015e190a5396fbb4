// A project of its own for the tests that fault the store's writes: its
// folders, opening and closing it as a run of the program would, and the
// messages shown meanwhile.
#pragma once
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
