// Stand-in: the toolbar's button operations until the toolbar exists. It
// keeps the shown group, the pressed buttons and the busy mark, and a
// record of every call for the tests.
#pragma once
#include <string>
#include <vector>

extern int toolbar_group;  // shown group, 0-7
extern int toolbar_busy;
// "group 4", "press 1 0", "release 0 5", "busy", "idle", "repaint"
extern std::vector<std::string> toolbar_events;

void toolbar_selectgroup(int group);
void toolbar_press(int page, int button);
void toolbar_release(int page, int button);
void toolbar_setbusy(int grey1, int grey3, int grey2, int grey5);
void toolbar_clearbusy();
void toolbar_repaintgroup();
// The button pressed last.
extern int toolbar_lastpage, toolbar_lastbutton;
// 1 while that button is pressed.
int toolbar_ispressed(int page, int button);
