/*
 * Produces printed reports in two stages: a text file is written whole in the program folder, then
 * read back and printed. The entry functions each pass write_and_print a body that formats onto
 * the open stream, and write_and_print alone handles opening, closing and error messages. The
 * bodies do not check their writes; a failure shows when the stream is closed. The letter scheme's
 * panels come from the store that is open at the time, so it has to be opened before the call.
 */
#include "estimate/summrep.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <vector>
#include <unistd.h>

#include "estimate/letterscheme.h"
#include "estimate/rptfile.h"
#include "estimate/printtext.h"
#include "estimate/rpttext.h"
#include "estimate/timedate.h"
#include "estimate/title.h"
#include "model/lengthtext.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/secinfo.h"
#include "platform/files.h"
#include "platform/textfile.h"
#include "platform/writegate.h"
#include "services/msgbox.h"
#include "services/progdir.h"

namespace {

// Creates the report file of the program folder, writes it through body
// and prints it. Any failed write counts as a failed open: nothing printed.
template <class Body> int write_and_print(const char *file, const char *openmsg, const char *missingmsg, Body body)
{
    std::string path = std::string(prog_dir) + file;
    // When pl_write_point refuses, the file is neither created nor truncated and fd is -1, which
    // ends in the same message as a failed open.
    int fd = pl_write_point() ? pl_open_write(path, O_WRONLY | O_CREAT | O_TRUNC) : -1;
    RPTFILE rf = {fd, 0};
    FILE *f = rptfile_open(&rf);
    if (!f) {
        if (fd >= 0) close(fd);
        error_box(openmsg);
        return 0;
    }
    body(f);
    // fclose writes out what the stream still buffers, so rf.failed is looked at only after it.
    int ok = fclose(f) == 0 && !rf.failed;
    // close stands before ok in the expression so that the descriptor is closed even when the
    // stream has already failed.
    ok = close(fd) == 0 && ok;
    if (!ok) {
        error_box(openmsg);
        return 0;
    }
    FILE *in = pl_fopen_read(path, PL_MAX_TEXT);
    if (!in) {
        error_box(missingmsg);
        return 0;
    }
    int printed = print_textfile(in);
    fclose(in);
    return printed;
}

void report_date(char *date)
{
    init_timedate();
    timedate_str(date, 2, 0, 24);
}

}  // namespace

void write_ltrsumm(FILE *f, const char *scheme)
{
    LTRINFO info;
    // desc points into info, so info has to live until the title is made.
    const char *desc = l_get_info(&info) ? info.desc : "";
    char date[32], title[LTR_NAMELEN + 64];
    report_date(date);
    snprintf(title, sizeof title, "LETTER SCHEME SUMMARY: %.25s    %s", scheme, desc);
    rpt_pagehdr(f, title, 0, date, 1);
    fputs(" LABEL      REPEAT      MIN THICK     MAX THICK     FILL THICK      SLOPE\n", f);
    rpt_dashline(f);
    LTRPANEL p;
    // A scheme without panels still gets its heading and the form feed.
    for (int ok = l_first_rec(&p); ok; ok = l_next_rec(&p))
        fprintf(f, "%-7s     %-7s     %9.4f     %9.4f     %9.4f     %9.4f\n", p.name, p.suffix, p.tmin, p.tmax, p.fill,
                p.slope);
    fputs("\n\f", f);
}

int ltrsumm_rep(const char *scheme)
{
    // The lambda may hold references because write_and_print runs it before returning.
    return write_and_print("pr_ltr.txt", "ERROR(ltrsumm_rep): Could not open letter scheme summary file.",
                           "ERROR(ltrsumm_rep): Letter scheme summary file doesn't exist.",
                           [&](FILE *f) { write_ltrsumm(f, scheme); });
}

// existing decides only where the scale comes from; the name, the header values and the comments
// are fetched the same way for both.
void write_titleinfo(FILE *f, int existing)
{
    char date[32];
    report_date(date);
    rpt_pagehdr(f, "TITLE INFORMATION", 0, date, 1);
    rpt_blankline(f);
    char name[66];
    // Cut to 65 characters, which with the ending zero fills name.
    snprintf(name, sizeof name, "%.65s", proj_shownname().c_str());
    // The cast keeps characters above 127 from reaching toupper as negative numbers.
    for (char *c = name; *c; c++) *c = (char)toupper((unsigned char)*c);
    fputs("FILENAME:     ", f);
    fputs(name, f);
    fputc('\n', f);
    double scale = 0;
    INFREC root;
    // A new project has its scale as text. An open one keeps the inverse in record 0, so a stored
    // 0.125 prints as 8; a record that is not there or holds 0 prints as 0 and is not divided by.
    if (!existing) scale = parse_length(newproj_scale);
    else if (i_get_rec(0, &root) > 0 && root.scale != 0) scale = 1.0 / root.scale;
    char text[16];
    format_num(scale, text, 8, 6);
    fputs("SCALE:        ", f);
    fputs(text, f);
    fputc('\n', f);
    static const char *const labels[3] = {"PROJECT NAME: ", "ADDRESS:      ", "ARCHITECT:    "};
    for (int i = 0; i < 3; i++) {
        // Starts empty, so a value that is not filled in leaves just its label.
        char value[40] = "";
        get_hdrvalue(i, value);
        // Values are plain text: a percent sign prints as itself.
        fputs(labels[i], f);
        fputs(value, f);
        fputc('\n', f);
    }
    fputs("\nCOMMENTS:\n", f);
    char path[STORE_PATHLEN];
    std::string found;
    FILE *in = nullptr;
    // A missing comments file is no error: the heading stands alone.
    if (proj_filepath("COMMENTS.TXT", path, sizeof path) && pl_find_path(path, &found)) in = pl_fopen_read(found, PL_MAX_TEXT);
    if (in) {
        std::vector<std::string> lines;
        pl_read_lines(in, &lines, 79);
        for (const std::string &line : lines) {
            fputs(line.c_str(), f);
            fputc('\n', f);
        }
        fclose(in);
    }
    fputc('\f', f);
}

int print_titleinfo(int existing)
{
    return write_and_print("pr_title.txt", "ERROR(print_titleinfo): Could not open title information report file.",
                           "ERROR(print_titleinfo): Title information summary file doesn't exist.",
                           [&](FILE *f) { write_titleinfo(f, existing); });
}

int secsumm_rep(int compressed, int taper, int fill, int lowhigh, int criktaper, int crikfill, int base, int overlay,
                int thermal)
{
    // Must follow the order of the SUMM_ enum, since do_secsumm gets the flags by position: fill
    // is flags[1], SUMM_FILL.
    const int flags[SUMM_NTABLES] = {taper, fill, lowhigh, criktaper, crikfill, base, overlay, thermal};
    return write_and_print("pr_sec.txt", "ERROR(secsumm_rep): Could not open section summary file.",
                           "ERROR(secsumm_rep): Section summary file doesn't exist.",
                           [&](FILE *f) { do_secsumm(f, compressed, flags); });
}
