// The whole program run headless over a new project, with the Add Roof
// Section dialog, the strips over the prompt line and the closing choice
// answered from queues, and the stored records read back from the files.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "model/geometry.h"
#include "model/records.h"
#include "services/scale.h"

struct ARRUN {
    std::string prog;   // program folder
    std::string proj;   // the project folder ".../ROOF1.DIR/"
    std::vector<std::function<void()>> steps;
};

// A fresh program folder (settings: a fixed window, snap 12 inches) and the
// first step, which opens a new project "ROOF1" beside it.
ARRUN ar_setup(const char *tag, const std::vector<std::string> &extra_ini = {});
// Runs the program through the steps and closes it; plnr_main's result.
int ar_run(ARRUN &run);

// AddRoofDlg: name (null keeps the proposal), type 0-2, the two boxes, and
// OK (ok false presses Cancel). What the dialog showed is kept.
void ar_queue_addroofdlg(const char *name, int type = 0, bool ok = true, bool ignoresnap = false,
                         bool usereference = false);
extern std::string ar_proposed_name;
// The Roof Properties sheet that follows OK on AddRoofDlg: ar_sheet_edit,
// when set, works on it first; then OK, or Cancel when ar_sheet_ok is
// false. ar_setup restores OK and no edit.
extern bool ar_sheet_ok;
extern std::function<void(HWND sheet)> ar_sheet_edit;
// RoofNameDlg: name typed and OK; an empty name presses Cancel.
void ar_queue_roofname(const std::string &name);
// RoofListDlg: its caption and selected line are kept; OK or Cancel.
void ar_queue_rooflist(bool ok = true);
extern std::string ar_rooflist_caption, ar_rooflist_selected;
// One strip: "num:V" one value, "two:V1|V2" two values, "choose:CAPTION"
// a button of the choice strip, "esc"; after a ';' the next action answers
// the same strip again once it refused a value ("num:abc;num:2").
void ar_queue_strip(const std::string &action);
// Labels and button captions the strips showed, one line each ("CLOSE:
// &Sloped &Horizontal ...", "UP:").
extern std::vector<std::string> ar_strips_seen;

// Input to the main window through the loop.
void ar_key(int vk);
void ar_click(pnt world, bool shift = false);
void ar_rclick();
// Starts Add Roof Section as the menu does.
void ar_command();

// Message box texts of the run.
std::vector<std::string> ar_messages();

// Rewrites the open project's section list as the root and n empty
// sections S1... (each with its shape file) and opens it again, with the
// automatic redraw off (the caller puts autoredraw back).
void ar_fill_sections(const std::string &proj, int n);

// Records read from the project's files.
std::vector<SECREC> ar_secrecs(const std::string &proj);
INFREC ar_infrec(const std::string &proj, int index);
std::vector<SHPREC> ar_outline(const std::string &proj, const char *file);  // list 0 in order
std::vector<SHPREC> ar_list(const std::string &proj, const char *file, int list);
int ar_reccount(const std::string &proj, const char *file);

// A run kept as steps with its start point and scale: the command started
// with the proposed name (or name), the start typed on the reference point.
struct ArRun {
    ARRUN r;
    pnt s{};
    double d = 0;
    explicit ArRun(const char *tag) : r(ar_setup(tag)) {}
    void start(const char *name = nullptr)
    {
        std::string n = name ? name : "";
        r.steps.push_back([n] {
            ar_queue_addroofdlg(n.empty() ? nullptr : n.c_str());
            ar_command();
        });
        r.steps.push_back([this] {
            s = refpnt;
            d = dpsqr;
            ar_queue_strip("two:0|0");
            ar_key('A');
        });
    }
    void key(int k, const std::string &strip = "")
    {
        r.steps.push_back([k, strip] {
            if (!strip.empty()) ar_queue_strip(strip);
            ar_key(k);
        });
    }
    // A point in feet from the start: right and up on the screen.
    pnt at(double right, double up) const { return pnt{s.x - right * d, s.y - up * d}; }
    void click(double right, double up, bool shift = false)
    {
        r.steps.push_back([this, right, up, shift] { ar_click(at(right, up), shift); });
    }
};

