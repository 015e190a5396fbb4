/*
 * Edits one roof-properties record in a modal sheet and puts it back where it came from: a
 * section's stored record, a template file or newsect_inf. roofprops_fn picks the caption and
 * pages from the kind, loads the record into the shared roofprops_work, runs the sheet, whose
 * pages read and write that record, and stores it when roofprops_ok is 1. Flags must be cleared
 * and the record loaded before the sheet runs. After a store for the PROJECT, the record may also
 * be copied to the other sections under one commit.
 */
#include "estimate/roofprops.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "estimate/roofprops_sheet.h"
#include "estimate/takeoff.h"
#include "model/commitmark.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "platform/cursor.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "services/msgbox.h"
#include "services/progdir.h"
#include "services/settings.h"

INFREC newsect_inf;
int newsect_kind;
char newsect_name[SEC_NAMELEN + 1];

void project_label(char *out, size_t size)
{
    if (refer_mainsection == 1) snprintf(out, size, "%.20s", proj_shownname().c_str());
    else snprintf(out, size, "PROJECT");
}

namespace {

const char ROOF_TITLE[] = "     Roof Properties     ";
const char UPPER_TITLE[] = "     Default Upper Edge Properties     ";
const char LOWER_TITLE[] = "     Default Lower Edge Properties     ";

// Path of the template file; 0 after a message when the name cannot be one.
int template_path(char *path, size_t size)
{
    // At most 255 name characters, the 4 of ".I80" and the terminator make 260 bytes, so 300 holds
    // the longest result.
    char file[300];
    snprintf(file, sizeof file, "%.255s.I80", cur_template);
    if (progfile_name_ok(cur_template, ".I80") && prog_filepath(file, path, size)) return 1;
    char text[400];
    snprintf(text, sizeof text, "ERROR(roofprops_fn): \"%.255s\" cannot be used as a template name.", cur_template);
    error_box(text);
    return 0;
}

void report_template(const char *what)
{
    char text[400];
    snprintf(text, sizeof text, "ERROR(%s): Can't open %.255s.I80.", what, cur_template);
    error_box(text);
}

// Reads the template, creating it with the default record only when it does
// not exist; a file that exists but cannot be read is never truncated.
int load_template()
{
    char path[STORE_PATHLEN];
    if (!template_path(path, sizeof path)) return 0;
    int fd = pl_open_plain(path, O_RDONLY);
    // ENOENT alone leads to creation. Another error, such as denied permission, is reported,
    // because the file may exist and hold a record.
    if (fd < 0 && errno == ENOENT) fd = crt_defaultinf(cur_template);
    else if (fd < 0) {
        report_template("roofprops_load");
        return 0;
    }
    if (fd < 0) return 0;  // crt_defaultinf has said why
    struct stat st;
    // A directory can also be opened with O_RDONLY on POSIX, so a successful open doesn't yet
    // prove that there is a record to read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        report_template("roofprops_load");
        return 0;
    }
    unsigned char buf[INFREC_SIZE];
    int got = rec_read_at(fd, 0, buf, INFREC_SIZE);
    close(fd);
    // A file too short for a whole record yields the default record in memory; loading doesn't
    // write it back.
    if (got == INFREC_SIZE) infrec_decode(buf, &roofprops_work);
    else infrec_default(&roofprops_work);
    return 1;
}

int store_template()
{
    char path[STORE_PATHLEN];
    if (!template_path(path, sizeof path)) return 0;
    // The template is replaced whole (what follows its record kept): a run
    // killed on the way leaves the template it found.
    std::string bytes;
    struct stat st;
    // A missing file counts as empty and is built from the record alone. An existing one must be
    // read completely first, otherwise its tail would be lost in the replacement.
    bool missing = pl_stat(path, &st) != 0 && errno == ENOENT;
    int ok = missing || pl_read_file(path, &bytes);
    if (ok) {
        // The encoder needs INFREC_SIZE bytes to write into, so a shorter file is padded with
        // zeros; a longer one keeps its length.
        if (bytes.size() < INFREC_SIZE) bytes.resize(INFREC_SIZE, '\0');
        infrec_encode(&roofprops_work, (unsigned char *)&bytes[0]);
        ok = pl_replace_file(path, bytes.data(), bytes.size(), nullptr, PL_REPLACE_NOREADONLY);
    }
    if (!ok) report_template("roofprops_store");
    return ok;
}

// sect matters for kind 0 alone; the other kinds may pass an empty record.
int roofprops_load(const SECREC &sect)
{
    switch (roofprops_kind) {
    case 0: return i_get_rec(sect.infindex, &roofprops_work) == INFREC_SIZE;
    case 1: return load_template();
    default: roofprops_work = newsect_inf; return 1;
    }
}

int roofprops_store()
{
    if (roofprops_kind == 1) return store_template();
    if (roofprops_kind == 2) {
        newsect_inf = roofprops_work;
        return 1;
    }
    // The old record has to be read before the put overwrites it, since the comparison decides
    // whether the section is marked changed. An OK that alters no calculation input stores the
    // record without marking.
    SECREC sect;
    INFREC old;
    if (!find_sect(cur_section, &sect, 1) || i_get_rec(sect.infindex, &old) != INFREC_SIZE) return 0;
    if (infrec_changed(&old, &roofprops_work) == 1) mark_sect_changed(1);
    return i_put_rec(sect.infindex, &roofprops_work) == INFREC_SIZE;
}

// After OK on the PROJECT: 0 when nothing was copied, 1 when every other
// section was given the root's record, -1 when a write failed (the files
// are then put back).
int roofprops_copytoall(HWND hwnd)
{
    SECREC root, rec;
    if (roofprops_kind != 0 || !proj_open || !find_sect(cur_section, &root, 0) || sect_notproject(&root)) return 0;
    int others = 0;
    // Deleted sections and the root itself don't count, the same filter as in the copy loop below.
    // With none left the question is not asked.
    for (int w = s_first_rec(&rec); w != -1; w = s_next_rec(&rec))
        if (!(rec.flags & SEC_DELETED) && rec.index != root.index) ++others;
    if (!others) return 0;
    char name[32], text[160];
    project_label(name, sizeof name);
    snprintf(text, sizeof text, "Would you also like to copy the %s section roof properties to all other sections?",
             name);
    // No is the default button, so a quick Enter leaves the other sections as they are.
    int answer = pl_message_box(hwnd, text, "Roof Properties", MB_YESNO | MB_DEFBUTTON2 | MB_TASKMODAL);
    pl_update_window(hwnd);
    if (answer != IDYES) return 0;
    static const COMMITFILE files[] = {{"FILE00.I80", COMMIT_RECORDS}, {"FILE00.S80", COMMIT_RECORDS}};
    // The commit must begin before the first copy so that commit_cancel can restore what was
    // written. It names two files because a copy writes a roof record and may also flag the
    // section's own record.
    if (!commit_begin("Roof Properties", files, 2)) return -1;
    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    INFREC source;
    int ok = i_get_rec(root.infindex, &source) == INFREC_SIZE;
    // ok is part of the loop condition: the first failed copy ends the walk and leads to the
    // cancel.
    for (int w = s_first_rec(&rec); ok && w != -1; w = s_next_rec(&rec)) {
        if ((rec.flags & SEC_DELETED) || rec.index == root.index) continue;
        ok = copy_roofprops_to(&source, &rec);
    }
    pl_set_cursor(cursor);
    if (!ok) {
        commit_cancel();
        return -1;
    }
    return commit_end() ? 1 : -1;
}

}  // namespace

int roofprops_fn(HWND hwnd, int kind)
{
    if (kind == 0 && !proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    roofprops_kind = kind;
    roofprops_clearflags();
    SECREC sect{};
    char caption[80], label[32];
    int sectkind = 0;  // 0 regular, 1 interior, 2 void, 3 PROJECT or template
    const char *shown = newsect_name;
    if (kind == 0) {
        if (!find_sect(cur_section, &sect, 1)) return 0;
        shown = sect.name;
        if (!sect_notproject(&sect)) sectkind = 3;
        else sectkind = sect.kind == SECT_INTERIOR ? 1 : sect.kind == SECT_VOID ? 2 : 0;
    } else if (kind == 1) {
        sectkind = 3;
    } else {
        // A kind outside 0 to 2 is shown as regular, which also keeps the KIND_NAME index within
        // its three entries.
        sectkind = newsect_kind >= 0 && newsect_kind <= 2 ? newsect_kind : 0;
    }
    static const char *const KIND_NAME[3] = {"Regular", "Interior", "Void"};
    if (kind == 1) snprintf(caption, sizeof caption, "Setup Default Template: %.40s", cur_template);
    else if (sectkind == 3 && refer_mainsection == 1) {
        project_label(label, sizeof label);
        snprintf(caption, sizeof caption, "Roof Properties for %s", label);
    } else if (sectkind == 3) snprintf(caption, sizeof caption, "Roof Properties for PROJECT");
    else snprintf(caption, sizeof caption, "Roof Properties for %s Section: %.20s", KIND_NAME[sectkind], shown);
    if (!roofprops_load(sect)) return 0;

    PROPSHEETPAGE roof{sizeof(PROPSHEETPAGE), PSP_USETITLE, "RoofPropsPageDlg", RoofPropsPageProc, ROOF_TITLE, 0};
    PROPSHEETPAGE upper{sizeof(PROPSHEETPAGE), PSP_USETITLE, "EdgePropsPageDlg", UpperEdgePageProc, UPPER_TITLE, 0};
    PROPSHEETPAGE lower{sizeof(PROPSHEETPAGE), PSP_USETITLE, "EdgePropsPageDlg", LowerEdgePageProc, LOWER_TITLE, 0};
    PROPSHEETPAGE pages[3];
    int n = 0;
    // A void section gets the upper edge page alone, a regular one roof and upper edge, and an
    // interior section, the PROJECT or a template all three. For sectkind 1, n ends at 3.
    if (sectkind != 2) pages[n++] = roof;
    pages[n++] = upper;
    if (sectkind == 1 || sectkind == 3) pages[n++] = lower;
    roofprops_runsheet(hwnd, caption, pages, n);
    pl_update_window(hwnd);
    // The decision rests on the flag set by the pages' PSN_APPLY, not on the sheet's return value;
    // after Cancel it is still 0 from roofprops_clearflags.
    if (roofprops_ok != 1) return 0;
    if (!roofprops_store()) return 0;
    return roofprops_copytoall(hwnd) < 0 ? 0 : 1;
}
