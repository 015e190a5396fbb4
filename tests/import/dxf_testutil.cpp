/*
 * Gives the DXF tests their common ground: it puts the import settings into the program's globals,
 * runs the reader on emptied lists and prints what it left as short strings. The usual order is
 * dxf_setup, dxf_read, then the dumps, which only walk the global lists and change nothing. Other
 * helpers write temporary files and have Python's ezdxf produce drawings.
 */
#include "tests/import/dxf_testutil.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "import/opendlg.h"
#include "platform/testdrv.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/testenv.h"

// Leaves nodes and sections of an earlier read in place; dxf_read is what frees them.
void dxf_setup(const DXFTESTSET &set)
{
    td_msgbox_autoanswer(1);
    td_msgbox_clear();
    dpsqr = set.dpsqr;
    import_scale = set.import_scale;
    import_autoshape = set.autoshape;
    import_ignoreshape = set.ignoreshape;
    snprintf(import_shapelayer, sizeof import_shapelayer, "%s", set.shapelayer);
    import_ignoretext = set.ignoretext;
}

int dxf_read(const std::string &path, int preview, int *truncated, int *skipped, DXFREPORT *report)
{
    free_dxflist();
    free_dxfsections();
    // Locals take the results so that callers may pass null for those they don't want.
    int t = -1;
    DXFREPORT rep;
    int r = readin_dxffile(path.c_str(), preview, &t, &rep);
    if (truncated) *truncated = t;
    if (skipped) *skipped = rep.skipped + rep.noarea;
    if (report) *report = rep;
    return r;
}

// Returns the first command whose Python can import ezdxf, or an empty string if neither can.
std::string ezdxf_python()
{
    for (const char *py : {"/usr/bin/python3", "python3"}) {
        std::string cmd = std::string(py) + " -c \"import ezdxf\" >/dev/null 2>&1";
        if (std::system(cmd.c_str()) == 0) return py;
    }
    return "";
}

int ezdxf_write(const std::string &python, const std::vector<std::pair<std::string, std::string>> &drawings)
{
    // One interpreter for them all: starting one costs more than a drawing.
    std::string script = "import ezdxf\nnan, inf = float('nan'), float('inf')\n";
    // Each drawing is a pair of Python statements, which add to msp from column 0, and the path to
    // save to. The path goes between triple quotes and so must not contain them.
    for (const auto &d : drawings) {
        // Removed first, so that a file from an earlier run can't pass the check at the end.
        std::remove(d.second.c_str());
        script += "doc = ezdxf.new()\nmsp = doc.modelspace()\n" + d.first + "\ndoc.saveas(r'''" + d.second + "''')\n";
    }
    std::string file = dxf_writetemp("ezdxf_make.py", script);
    if (std::system((python + " " + file).c_str()) != 0) return 0;
    for (const auto &d : drawings)
        if (!std::ifstream(d.second).good()) return 0;
    return 1;
}

int ezdxf_write(const std::string &python, const std::string &lines, const std::string &path)
{
    return ezdxf_write(python, {{lines, path}});
}

// Six significant digits hide rounding noise: 53.130102 prints as 53.1301. Tiny values become
// plain 0, which also keeps the negative zeros that come from turning a drawing by 180 degrees
// from printing as "-0".
static std::string num(double v)
{
    char buf[40];
    if (std::fabs(v) < 5e-7) v = 0.0;
    snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// The fields change meaning with the type: x2 is the radius of a circle or arc but the height of a
// text, whose angle is in y2.
std::vector<std::string> dxf_dumplist()
{
    std::vector<std::string> out;
    for (const DXFENT *e = dxf_list.head; e; e = e->next) {
        switch (e->type) {
        case DXF_LINE: out.push_back("L " + num(e->x1) + " " + num(e->y1) + " " + num(e->x2) + " " + num(e->y2)); break;
        case DXF_POINT: out.push_back("P " + num(e->x1) + " " + num(e->y1)); break;
        case DXF_CIRCLE: out.push_back("C " + num(e->x1) + " " + num(e->y1) + " " + num(e->x2)); break;
        case DXF_ARC:
            out.push_back("A " + num(e->x1) + " " + num(e->y1) + " " + num(e->x2) + " " + num(e->angle1) + " " +
                          num(e->angle2));
            break;
        case DXF_TEXT:
            out.push_back("T '" + std::string(e->text) + "' " + num(e->x1) + " " + num(e->y1) + " " + num(e->x2) +
                          " " + num(e->y2));
            break;
        // A node of another type still leaves a mark, so a comparison fails instead of missing it.
        default: out.push_back("?"); break;
        }
    }
    return out;
}

std::vector<std::string> dxf_dumpsections()
{
    std::vector<std::string> out;
    for (const DXFOUTLINE *o = dxf_sections.head; o; o = o->next) {
        std::string s;
        for (int i = 0; i < o->count; i++) {
            if (i) s += " ";
            s += num(o->points[i].x) + "," + num(o->points[i].y);
        }
        out.push_back(s);
    }
    return out;
}

int dxf_listcount()
{
    int n = 0;
    for (const DXFENT *e = dxf_list.head; e; e = e->next) n++;
    return n;
}

std::string dxf_writetemp(const std::string &name, const std::string &bytes)
{
    // The directory is made on the first call and shared by later ones, so writing the same name
    // again replaces the file.
    static std::string dir = test_tempdir("dxf");
    std::string path = dir + "/" + name;
    // Binary mode keeps line ends exactly as given, and the file is closed before the caller gets
    // to use the path.
    std::ofstream f(path, std::ios::binary);
    f << bytes;
    return path;
}
