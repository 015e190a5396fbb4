// Writes the binary files of the installation medium with the program's own
// store code, so they always match the record layouts the program reads:
//   mkmedium SAMPLES_DIR TUTORIALS_DIR POSTINFO_PDF
// The sample folder gets the setup tables, the default header, the
// templates; the tutorial folder two small projects; then the quick start
// guide is written as a PDF.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <unistd.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "edit/addroof.h"
#include "estimate/setuptables.h"
#include "model/header.h"
#include "model/project.h"
#include "project/projfolder.h"
#include "model/recfile.h"
#include "model/reclist.h"
#include "model/records.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "output/hdrdefault.h"
#include "platform/testdrv.h"
#include "services/runstate.h"
#include "services/settings.h"

namespace {

// Runs once from the command line and fills the medium in a fixed order: setup tables, default
// header and templates in the sample folder, then the tutorial projects, then the PDF. The store
// code works through globals such as prog_dir, proj_dir and cur_section, so main and make_project
// set these before they call it. The helpers return 0 on failure, and main turns the first failure
// into a message through fail and ends with exit code 1.
int fail(const char *what)
{
    std::fprintf(stderr, "mkmedium: %s\n", what);
    return 1;
}

// One section to be made: its name and its corners in order around the outline, without repeating
// the first one at the end.
struct Sect {
    const char *name;
    std::vector<pnt> outline;
};

// A section stored as the add command stores it: staged, out of the
// root's chain, its outline, then hung into the tree.
int add_section(const Sect &s)
{
    if (!create_section(s.name, 'R') || !shp_create()) return 0;
    // Each corner is added behind the outline's last record, so the stored order is the order of
    // the list.
    for (const pnt &p : s.outline) addto_shplist(SHP_OUTLINE, p.x, p.y, shp_lastrec(SHP_OUTLINE), -1);
    SECREC rec;
    return find_sect(cur_section, &rec, 1) && place_sect(&rec);
}

// Needs dir to exist already and name.DIR not to, since mkdir fails on a folder that is there. It
// works on the program's single open project, so projects are made one after another. A step that
// fails returns 0 at once, and main then ends the run.
int make_project(const std::string &dir, const char *name, const std::vector<Sect> &sects)
{
    snprintf(proj_dir, sizeof proj_dir, "%s/", dir.c_str());
    snprintf(proj_name, sizeof proj_name, "%s", name);
    if (mkdir((dir + "/" + name + ".DIR").c_str(), 0755) != 0) return 0;
    // Starts at the root section, FILE00, with no area or cricket chosen and an empty section
    // stack, before its store is opened.
    snprintf(cur_section, sizeof cur_section, "FILE00");
    cur_area = cur_cricket = -1;
    sect_stack_top = -1;
    proj_open = 1;
    if (open_storefile("FILE00", 0, 0) < 0 || !i_crt() || !s_crt()) return 0;
    // The limits start the wrong way round, so the first corner replaces all four of them.
    double xmin = 1e30, ymin = 1e30, xmax = -1e30, ymax = -1e30;
    for (const Sect &s : sects)
        for (const pnt &p : s.outline) {
            xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
            ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
        }
    // Leaves a margin of a tenth on each side. DEMO runs from 100 to 1600 in x and 100 to 1100 in
    // y, so the margins are 150 and 100 and the view goes from (-50, 0) to (1750, 1200).
    double mx = (xmax - xmin) * 0.1, my = (ymax - ymin) * 0.1;
    f_put_view(0, xmax + mx, ymax + my);
    f_put_view(1, xmin - mx, ymin - my);
    if (!f_commit()) return 0;
    for (const Sect &s : sects)
        if (!add_section(s)) return 0;
    if (open_storefile(name, 4, 0) < 0) return 0;
    // An index of -1 means there is no header yet, and the default is copied in; a header already
    // present is kept. The result is held in ok so that the store is closed either way.
    int ok = hdr_lastindex != -1 || copy_defheader();
    close_storefile(4);
    ok = ok && copy_defhdrnotes() && create_linkfile(proj_dir, proj_name);
    close_storefile(0);
    // The lists belong to the project just made; they are emptied so the next one does not start
    // with its sections.
    free_seclist();
    free_inflist();
    proj_open = 0;
    return ok;
}

std::vector<pnt> rect(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A one-page PDF of plain text lines (Helvetica), enough for any viewer.
int write_pdf(const char *path, const std::vector<std::string> &lines)
{
    // The text starts at (72, 740) on a page 792 high and T* goes down 16 after each line. There
    // is no page break: the ten lines written by main end at y 596.
    std::string content = "BT /F1 12 Tf 72 740 Td 16 TL\n";
    for (const std::string &l : lines) {
        std::string esc;
        for (char c : l) {
            // Brackets delimit a string in a PDF and the backslash escapes, so these three get a
            // backslash in front: (a) is written as \(a\).
            if (c == '(' || c == ')' || c == '\\') esc += '\\';
            esc += c;
        }
        content += "(" + esc + ") Tj T*\n";
    }
    content += "ET\n";
    // The position decides the object number, the first being 1, and references such as 4 0 R rely
    // on it, so entries cannot be reordered alone. The stream length is that of content after all
    // lines were added.
    std::vector<std::string> objs = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string out = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objs.size(); i++) {
        // Noted before the object is appended, as the cross-reference table needs the byte where
        // it begins.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objs[i] + "\nendobj\n";
    }
    size_t xref = out.size();
    // The count is one more than the objects, 6 for 5, because entry 0 is the head of the free
    // list.
    out += "xref\n0 " + std::to_string(objs.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t off : offsets) {
        char line[24];
        // An entry must be exactly 20 bytes: ten digits, five digits, the letter, the blanks and
        // the line end. The buffer of 24 also holds the closing zero.
        snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objs.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    // Binary mode keeps the line ends as they are; a changed byte count would make the offsets
    // wrong.
    FILE *f = fopen(path, "wb");
    if (!f) return 0;
    int ok = fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose comes first, so the file is closed even after a short write, and an error that shows
    // only on flushing counts as failure.
    return fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4) return fail("usage: mkmedium SAMPLES_DIR TUTORIALS_DIR POSTINFO_PDF");
    // Headless: any message the store shows is answered and printed.
    td_init();
    td_msgbox_autoanswer(1);
    if (!sh_abv) sh_abv = (unsigned char *)calloc(1, SH_ABV_SIZE);
    if (!cr_abv) cr_abv = (unsigned char *)calloc(1, CR_ABV_SIZE);
    std::string samples = argv[1], tutorials = argv[2];
    // The store code finds its files through prog_dir, so the sample folder takes the place of the
    // program's folder.
    snprintf(prog_dir, sizeof prog_dir, "%s/", samples.c_str());

    // Setup tables: an empty folder gets the default tables written.
    if (!readin_plnrmat()) return fail("PLNR.MAT");
    free_plnrmat();
    // Default header layout.
    if (open_storefile("DEFMULT", 4, 1) < 0) return fail("DEFMULT.H80");
    int ok = hdr_lastindex != -1 || create_defheader();
    close_storefile(4);
    if (!ok) return fail("DEFMULT.H80");
    // Templates: the default one, and one for a tapered roof over steel.
    int fd = crt_defaultinf("DEFAULT");
    if (fd < 0) return fail("DEFAULT.I80");
    rec_close(fd);
    fd = crt_defaultinf("TAPERED");
    if (fd < 0) return fail("TAPERED.I80");
    INFREC rec;
    unsigned char buf[INFREC_SIZE];
    // Only tap_thick changes: the record is read, decoded, altered and written back to the same
    // place, and the other fields stay as the default template has them.
    ok = pread(fd, buf, sizeof buf, 0) == (ssize_t)sizeof buf;
    infrec_decode(buf, &rec);
    rec.tap_thick = 0.5f;
    infrec_encode(&rec, buf);
    ok = ok && pwrite(fd, buf, sizeof buf, 0) == (ssize_t)sizeof buf;
    rec_close(fd);
    if (!ok) return fail("TAPERED.I80");

    // Tutorial projects (dpsqr 12.5 world units a foot at the default scale).
    const double ft = 12.5;
    if (!make_project(tutorials, "DEMO",
                      {{"MAIN ROOF", rect(100, 100, 100 + 120 * ft, 100 + 80 * ft)}}))
        return fail("DEMO.DIR");
    // The office shares a wall with the warehouse: both have x 2600, from 100 + 200 * 12.5, and
    // the office's part runs from y 100 to 850. Its fifth corner, at (2975, 1100), makes it more
    // than a plain rectangle.
    if (!make_project(tutorials, "WAREHSE",
                      {{"WAREHOUSE", rect(100, 100, 100 + 200 * ft, 100 + 100 * ft)},
                       {"OFFICE", {{100 + 200 * ft, 100},
                                   {100 + 260 * ft, 100},
                                   {100 + 260 * ft, 100 + 60 * ft},
                                   {100 + 230 * ft, 100 + 80 * ft},
                                   {100 + 200 * ft, 100 + 60 * ft}}}}))
        return fail("WAREHSE.DIR");

    if (!write_pdf(argv[3], {"Planora Quick Start Guide", "",
                             "1. Start Planora from its desktop shortcut or its menu entry.",
                             "2. File > Open Project opens a tutorial project: DEMO or WAREHSE.",
                             "3. Draw > Add Roof Section draws a section: click its corners,",
                             "   then click the first corner again to close it.",
                             "4. Roof Properties sets the deck, insulation and taper of a section.",
                             "5. Reports lists the materials of the whole roof.",
                             "", "Press F1 in any window of Planora for its help."}))
        return fail("POSTINFO.PDF");
    // A message from the store counts as a failure even if all the files were written, so the exit
    // code is 1 and the text goes to the error output.
    for (const TD_MSGBOX &m : td_msgbox_log()) std::fprintf(stderr, "mkmedium: message: %s\n", m.text.c_str());
    return td_msgbox_log().empty() ? 0 : 1;
}
