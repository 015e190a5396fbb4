/*
 * Keeps the toolbar's state in plain variables and adds a text to toolbar_events for each
 * operation that changes or repaints it, so the order of calls can be checked. Pressed buttons are
 * held as pairs of page and button.
 */
#include "shell/toolbarops_standin.h"

#include <algorithm>
#include <utility>

int toolbar_group;
int toolbar_busy;
std::vector<std::string> toolbar_events;
int toolbar_lastpage = -1, toolbar_lastbutton;

static std::vector<std::pair<int, int>> pressed;

static void note(const char *what, int a, int b)
{
    toolbar_events.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
}

void toolbar_selectgroup(int group)
{
    toolbar_group = group;
    toolbar_events.push_back("group " + std::to_string(group));
}

void toolbar_press(int page, int button)
{
    note("press", page, button);
    toolbar_lastpage = page;
    toolbar_lastbutton = button;
    // A button is held once however often it is pressed. With ten held, another press is still
    // recorded and becomes the last button, but does not count as pressed.
    if (!toolbar_ispressed(page, button) && pressed.size() < 10) pressed.push_back({page, button});
}

void toolbar_release(int page, int button)
{
    note("release", page, button);
    // Releasing a button that is not held only adds the event.
    pressed.erase(std::remove(pressed.begin(), pressed.end(), std::make_pair(page, button)), pressed.end());
}

void toolbar_setbusy(int, int, int, int)
{
    toolbar_busy = 1;
    toolbar_events.push_back("busy");
}

void toolbar_clearbusy()
{
    toolbar_busy = 0;
    toolbar_events.push_back("idle");
}

void toolbar_repaintgroup() { toolbar_events.push_back("repaint"); }

int toolbar_ispressed(int page, int button)
{
    return std::find(pressed.begin(), pressed.end(), std::make_pair(page, button)) != pressed.end();
}
