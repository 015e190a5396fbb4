// Shared helpers of the DXF reader tests.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "import/dxf.h"

// Settings and scale of a test, applied by dxf_setup.
struct DXFTESTSET {
    double dpsqr = 1.0;
    double import_scale = 1.0;
    int autoshape = 1;
    int ignoreshape = 0;
    const char *shapelayer = "SHAPE";
    int ignoretext = 0;
};

void dxf_setup(const DXFTESTSET &set);
// Empties both lists and reads a file; returns the reader's result.
// *skipped: the entities skipped and the outlines without area together.
int dxf_read(const std::string &path, int preview, int *truncated, int *skipped = nullptr,
             DXFREPORT *report = nullptr);
// The lists as short texts: "L x1 y1 x2 y2", "P x y", "C x y r",
// "A x y r a1 a2", "T 'text' x y h rot", numbers rounded to 6 digits.
std::vector<std::string> dxf_dumplist();
// One text per outline: its entries "x,y" joined by blanks.
std::vector<std::string> dxf_dumpsections();
int dxf_listcount();
// Writes bytes to a fresh file of the test's temporary folder.
std::string dxf_writetemp(const std::string &name, const std::string &bytes);

// An interpreter that has ezdxf (the Debian one first); "" when none has.
std::string ezdxf_python();
// Runs python lines with ezdxf's msp (the model space of a new drawing) and
// saves the drawing to path; 1 when it was written.
int ezdxf_write(const std::string &python, const std::string &lines, const std::string &path);
// Several drawings, each its python lines and its path.
int ezdxf_write(const std::string &python, const std::vector<std::pair<std::string, std::string>> &drawings);
