// The take-off report's pages and its file "RPT.TXT".
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "estimate/rptfile.h"
#include "estimate/rpttext.h"
#include "estimate/setuptables.h"
#include "estimate/takeoff.h"
#include "estimate/timedate.h"
#include "model/project.h"
#include "model/recfile.h"
#include "platform/cursor.h"
#include "platform/files.h"
#include "services/msgbox.h"
#include "modes/prompt.h"
#include "services/settings.h"

void rpt_projblock(FILE *f, const SECREC *rec)
{
    char value[40];
    get_hdrvalue(0, value);
    fprintf(f, "PROJECT: %-29s   PROJECT FILENAME: %.20s\n", value, proj_shownname().c_str());
    get_hdrvalue(1, value);
    fprintf(f, "ADDRESS: %-29s   ", value);
    // With name display off, the all-sections summary gets the bare title and the selection is not
    // listed.
    if (rpt_allsections == 1 && allsummary_displaynames == 0) {
        fprintf(f, "SUMMARY OF ALL SECTIONS\n");
    } else if (rpt_summarize == 1) {
        // Columns left on a line of 79. The address part takes 41, and the titles take 24 or 20,
        // which leaves 14 or 18.
        int room;
        if (rpt_allsections == 1) {
            fprintf(f, "SUMMARY OF ALL SECTIONS:");
            room = 14;
        } else {
            fprintf(f, "SUMMARY OF SECTIONS:");
            room = 18;
        }
        for (int i = 0; i < rpt_nsections; i++) {
            int len = (int)strnlen(rpt_sections[i], 35);
            // A name needs its length plus one blank. With room 18, two names of 8 characters
            // bring it to 9 and then 0, and a third wraps. The new line starts under the title,
            // and 41 + 1 + 8 columns leave 37 - 8 = 29.
            if (len > room - 1) {
                fprintf(f, "\n%41s %.35s", "", rpt_sections[i]);
                room = 37 - len;
            } else {
                fprintf(f, " %.35s", rpt_sections[i]);
                room -= len + 1;
            }
        }
        fputc('\n', f);
    } else {
        // The one branch that reads rec; the summary titles use the selection instead.
        fprintf(f, "SECTION: %.20s\n", rec->name);
    }
    rpt_dashline(f);
}

int write_rptpage(FILE *f, const SECREC *rec)
{
    // With no section counted, nothing is written, not even a page header.
    if (rpt_totals.sections <= 0) return 0;
    char date[25];
    // With forplot 0, arrangement 2 selects the report pattern. The limit of 24 leaves one byte of
    // date for the terminator.
    timedate_str(date, 2, 0, 24);
    rpt_pagehdr(f, "PLANORA REPORT", 0, date, 1);
    rpt_projblock(f, rec);
    fprintf(f, "\n                                      QUANTITY      LINEAR FT      SQUARE FT\n\n");
    rpt_line(f, "Roof:", 0, rpt_totals.perimeter, rpt_totals.net_area, 0, 1, 1);
    rpt_blankline(f);

    char label[128];
    MATDEF mat;
    // The order matters: the index of a list is also the material kind passed to find_matdef, with
    // insulation following as kind 3.
    const RI_AREA *lists[3] = {ri_systems, ri_decks, ri_underlayments};
    for (int l = 0; l < 3; l++)
        for (const RI_AREA *n = lists[l]; n; n = n->next) {
            find_matdef(n->id, l, &mat);
            snprintf(label, sizeof label, "%s:", mat.name);
            rpt_line(f, label, 0, 0, n->sqft, 0, 0, 1);
        }
    if (ri_systems || ri_decks || ri_underlayments) rpt_blankline(f);

    for (const RI_INSUL *n = ri_insulations; n; n = n->next) {
        find_matdef(n->id, 3, &mat);
        snprintf(label, sizeof label, "%s (%.2f in):", mat.name, round_hundredth(n->thick));
        rpt_line(f, label, 0, 0, n->sqft, 0, 0, 1);
    }
    if (rpt_totals.tapered > 0) rpt_line(f, "Tapered:", 0, 0, rpt_totals.tapered, 0, 0, 1);
    if (rpt_totals.crickets) fprintf(f, "Crickets:                                  YES\n");
    // A group is followed by a blank line if it printed something, so empty groups leave no gaps.
    if (ri_insulations || rpt_totals.tapered > 0 || rpt_totals.crickets) rpt_blankline(f);

    for (const RI_LENGTH *n = ri_edgetypes; n; n = n->next) {
        EDGETYPEDEF def;
        find_edgetype(n->id, &def);
        snprintf(label, sizeof label, "%s:", def.name);
        rpt_line(f, label, 0, n->linft, 0, 0, 1, 0);
    }
    if (ri_edgetypes) rpt_blankline(f);
    for (const RI_LENGTH *n = ri_edgeprops; n; n = n->next) {
        EDGEPROPDEF def;
        find_edgeprop(n->id, &def);
        snprintf(label, sizeof label, "%s:", def.name);
        rpt_line(f, label, 0, n->linft, 0, 0, 1, 0);
    }
    if (ri_edgeprops) rpt_blankline(f);
    for (const RI_FLASH *n = ri_flashheights; n; n = n->next) rpt_flashline(f, n->height, n->count, n->linft);
    if (ri_flashheights) rpt_blankline(f);

    for (const RI_OBJECT *n = ri_objects; n; n = n->next) {
        ITEMDEF def;
        find_itemdef(n->type, &def);
        bool polygon = def.geom == ITEMGEOM_POLYGON_SUBTRACT || def.geom == ITEMGEOM_POLYGON_KEEP;
        // The exact comparison works because -1.0 is a marker, not a measured width.
        if (polygon && n->width == -1.0)
            snprintf(label, sizeof label, "%s (non-rectangle):", def.name);
        else if (polygon)
            snprintf(label, sizeof label, "%s (%.2f x %.2f):", def.name, round_hundredth(n->width),
                     round_hundredth(n->height));
        else
            snprintf(label, sizeof label, "%s:", def.name);
        // A polyline gets its length, a kept polygon its area, and a subtracted polygon both.
        // Items of another geometry show their count alone.
        int lin = def.geom == ITEMGEOM_POLYLINE || def.geom == ITEMGEOM_POLYGON_SUBTRACT;
        rpt_line(f, label, n->count, n->linft, n->sqft, 1, lin, polygon);
    }
    rpt_blankline(f);
    rpt_dashline(f);
    // The form feed ends the page, so the next one starts on a new sheet.
    fprintf(f, "\n\f");
    return 1;
}

int generate_report()
{
    // Taken once before any page is written, so all pages carry the same time.
    init_timedate();
    char path[STORE_PATHLEN], dir[STORE_PATHLEN];
    std::string tmpname;
    int fd = -1;
    // Written beside "RPT.TXT" and renamed over it only when complete, so a
    // failure keeps the previous report.
    if (proj_filepath("RPT.TXT", path, sizeof path) && proj_filepath("", dir, sizeof dir) &&
        pl_temp_file(dir, "RPT", &tmpname))
        fd = pl_open_plain(std::string(dir) + tmpname, O_WRONLY | O_TRUNC);
    // Carries the descriptor into the stream; its failed flag is checked after the stream is
    // closed.
    RPTFILE rf = {fd, 0};
    FILE *f = rptfile_open(&rf);
    std::string tmppath = std::string(dir) + tmpname;
    // A failed set-up step also ends here. fd and tmpname show how far it came, so just what was
    // obtained is closed and removed.
    if (!f) {
        if (fd >= 0) close(fd);
        if (!tmpname.empty()) pl_unlink(tmppath.c_str());
        error_box("ERROR(generate_report): Could not open report file.");
        return 0;
    }
    // The rename carries the mode along, so this becomes the mode of "RPT.TXT": writable by the
    // owner, readable by others.
    fchmod(fd, 0644);
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    sort_rptselection();
    itemize_rptsections(f);
    prompt_set("");
    pl_set_cursor(old);
    // fclose comes first because it pushes out the last buffered text, whose write can still fail.
    // The descriptor stays open after it, for the flush here and the close below.
    int ok = fclose(f) == 0 && !rf.failed && pl_flush_fd(fd);
    // close stands left of the && so that it runs even after an earlier failure.
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(tmppath.c_str(), path) == 0;
    if (!ok) {
        pl_unlink(tmppath.c_str());
        error_box("ERROR(generate_report): Could not write report file.");
        return 0;
    }
    // The rename changed the folder, so the folder is flushed too. The result is not tested, as
    // the report is already in place.
    pl_flush_path(dir);
    return 1;
}
