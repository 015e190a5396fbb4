// The whole program run headless over a new project holding one square
// section, for the cricket commands: input through the loop, the strips
// over the prompt line answered from a queue, list 4 read back from the
// section's file.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "model/geometry.h"
#include "model/records.h"

struct CrikRun {
    std::string prog;  // program folder, with '/'
    std::string proj;  // project folder, with '/'
    std::vector<std::function<void()>> steps;
    pnt o{};           // the section's centre
    double d = 0;      // drawing units per foot
    std::string file;  // the section's file name

    // A settings file (the extra lines added) and the first step: a new
    // project "ROOF1" with a 60 by 60 ft section centred in the view, current.
    explicit CrikRun(const char *tag, const std::vector<std::string> &ini = {});
    void step(std::function<void()> f) { steps.push_back(std::move(f)); }
    void command(int cmd);
    // The key, with the strip it opens answered (see crikrun_strip).
    void key(int vk, const std::string &strip = "");
    void click(double right, double up);
    // A point in feet from the centre, right and up on the screen, moved
    // onto the world point of its pixel so that a click there takes it.
    pnt at(double right, double up) const;
    int run();
    // The objects of a list as stored: each object's points, then its
    // separator record.
    std::vector<std::vector<pnt>> objects(int list) const;
    std::string bytes() const;
};

// One strip: "num:V" typed and Enter, "two:V1|V2", "choose:CAPTION", "esc".
void crikrun_strip(const std::string &action);
// Label, box text and button captions of each strip answered.
extern std::vector<std::string> crikrun_strips_seen;
void crikrun_clickworld(pnt w);
std::vector<std::string> crikrun_messages();
// The label of the newest undo step ("&Undo: ..."), "" when none.
std::string crikrun_undolabel();
// The cricket letter scheme and options of the section's roof properties.
void crikrun_setscheme(const std::string &file, const char *name, int opts);
// A letter scheme "<name>.L80" in folder whose header gives the panel size.
void crikrun_writescheme(const std::string &folder, const char *name, float width, float length);
