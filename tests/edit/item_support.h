// Item commands run through the real main window and loop over one small
// section, with the stored records read back by offset.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/edit/addroof_support.h"

// A new project with one 8 by 4 ft section, FILE01, current (or an L of
// 8 by 8 ft with the upper left quarter cut away).
struct ItemRun : ArRun {
    explicit ItemRun(const char *tag, bool lshape = false);
    void step(std::function<void()> f) { r.steps.push_back(std::move(f)); }
    void command(int cmd);
    // The repeat switch of the item commands.
    void repeat(int on);
    std::vector<SHPREC> list(int n) { return ar_list(r.proj, "FILE01", n); }
    std::string bytes();
};

// Raw fields of the shape-file record at index, read by offset.
struct RawRec {
    double x, y;
    int16_t attr;
    int16_t upper_type, lower_type;
    double upper_height;
    int16_t upper_nprops;
    unsigned char upper_text0;
    double res[4];
};
RawRec raw_at(const std::string &b, int index);
// Both sides of the record as a new item's: no edge type, no properties.
void expect_defaultsides(const RawRec &r);
// The Undo menu text of the newest step, "" when there is none.
std::string newest_label();
// n one-point objects of the type written straight into list of the open
// section (list 2 at the item limit and the like).
void put_objects(int list, int n, int16_t type);
