// A main window for the command and mode tests: menu "MainMenu", the
// accelerators, the prompt line and the two panes, with the routing the
// program's main window does (commands to do_command, mouse, key and
// private messages to mode_dispatch, menu hovering to the prompt line).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/types.h"

class ShellWindow : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Sends a command as the accelerators do.
    void command(int cmd);
    HWND main = nullptr;
};

// The prompt after each WM_MENUSELECT of the main window.
extern std::vector<std::string> menu_prompts;

// Names the stand-ins logged since the last clear.
std::vector<std::string> standin_names();
bool standin_seen(const char *name);

// A window standing for the world map: while it is alive, greying and
// enabling it around a modal dialog shows in the stand-in log as
// "map disabled" and "map enabled", in order with the stand-ins.
class LoggingMap {
public:
    LoggingMap();
    ~LoggingMap();

private:
    HWND was;
    HWND map;
};
