// A project with one section of areas, run through the real main window,
// for the commands that change the areas of the item list: the areas
// placed in feet from the section's start, the records read back, and the
// file after the change, after Undo and after Redo.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "model/geometry.h"
#include "model/records.h"
#include "tests/edit/addroof_support.h"

extern const pnt SEP;  // a closed area's separator

// FILE01 current: a width by height ft rectangle from the start (0, 0)
// right, up and back; the repeat switches of the area commands off.
struct AreaEditRun : ArRun {
    explicit AreaEditRun(const char *tag, double width = 24, double height = 16);
    void step(std::function<void()> f) { r.steps.push_back(std::move(f)); }
    void command(int cmd);
    // Objects of list 2, each given by points in feet, closed (or with the
    // separator code sep).
    void areas(std::vector<std::vector<std::pair<double, double>>> objs, double sep = -2.0);
    // Points in feet; (-2, -2) is a separator.
    std::vector<pnt> feet(std::vector<std::pair<double, double>> ft) const;
    // The taper letter scheme "<name>.L80" of the program folder with that
    // panel width (feet), named in FILE01's roof properties.
    void scheme(float width, const char *name = "T4");
    std::vector<SHPREC> list2();
    std::string bytes();
    // After the change: the mode, the pressed buttons, the file and the
    // undo label; then the file after Undo and after Redo.
    struct Done {
        int mode = -1;
        size_t pressed = 99;
        std::string stored, undone, redone;
        char label[128] = "";
    };
    void undo_redo(Done *d);
};

// The records of a list of the open section, in list order.
std::vector<SHPREC> records(int list);
void expect_points(const std::vector<SHPREC> &got, const std::vector<pnt> &want);
