/*
 * Carries the settings between the settings file and their globals. Plain keys are rows of a
 * table, read step by step with read_step and written with write_rows; the repeat switches, recent
 * projects, report columns and SETTINGSPART hooks have calls of their own in between. read_globvar
 * has to run to its end before save_globvar writes anything. Both directions hold the ini writes
 * first and release them with one ini_writeall. Window placement is read and saved by separate
 * functions at the end.
 */
#include "services/settings.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/printer.h"
#include "services/ini.h"
#include "services/msgbox.h"
#include "services/printers.h"
#include "services/progdir.h"
#include "services/repeatcmds.h"
#include "services/rptcolumns.h"
#include "services/runstate.h"
#include "services/settings_parts.h"
#include "services/settings_table.h"

char recent_projects[RECENT_COUNT][260];

double sheet_size[5][2];
double sheet_margin[2];
int hpgl_p1p2[2][5][4];
int plot_frame[2][5][4];

// After read_globvar either both buffers are allocated or both are null.
unsigned char *sh_abv;
unsigned char *cr_abv;

// Hooks called during start-up reading and exit writing; one left null is skipped.
SETTINGSPART toolbar_settingspart = {nullptr, nullptr};
SETTINGSPART search_settingspart = {nullptr, nullptr};
SETTINGSPART helpgrid_settingspart = {nullptr, nullptr};

namespace {

void read_part(const SETTINGSPART &p)
{
    if (p.read) p.read();
}

void write_part(const SETTINGSPART &p)
{
    if (p.write) p.write();
}

const double SHEET_SIZES[5][2] = {{11, 8.5}, {17, 11}, {24, 18}, {36, 24}, {48, 36}};
// Plotter kind 0 has limits for sizes A and B only, so its rows for C to E are zero.
const int HPGL_P1P2[2][5][4] = {
    {{250, 596, 10250, 7796}, {522, 259, 15722, 10259}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {{-4416, -3372, 4416, 3372},
     {-7464, -4896, 7464, 4896},
     {-10512, -7944, 10512, 7944},
     {-16608, -10992, 16608, 10992},
     {-22704, -17088, 22704, 17088}}};
// For plotter kind 1 each frame reaches 600 units past the pen limits on every side, for example
// 5016 against 4416 at size A.
const int PLOT_FRAME[2][5][4] = {
    {{0, 0, 10365, 7962}, {0, 0, 16640, 10365}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {{-5016, -3972, 5016, 3972},
     {-8064, -5496, 8064, 5496},
     {-11112, -8544, 11112, 8544},
     {-17208, -11592, 17208, 11592},
     {-23304, -17688, 23304, 17688}}};

const char REPEAT_DEFAULT[] = "1111111111111111111111111111111111111111111111111111111";

// Defaults must not overwrite keys that were never read.
int settings_loaded = 0;

WORKAREA fallback_workarea() { return {0, 0, 640, 480}; }
workarea_fn workarea_source = fallback_workarea;

// The program folder as the folder keys store it: without trailing '/'.
std::string program_folder()
{
    std::string d = prog_dir;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return d;
}


void strip_trailing_slashes(char *s)
{
    // Stopping at one character keeps the root folder "/" from becoming an empty name.
    size_t n = std::strlen(s);
    while (n > 1 && (s[n - 1] == '/' || s[n - 1] == '\\')) s[--n] = '\0';
}

// A folder an older version wrote in the code page is read as the folder
// it names; the next save writes it as the file system names it.
void mend_codepage_folder(char *var, int size)
{
    std::string named = pl_setting_folder(var);
    // A converted name that does not fit is dropped whole, since a cut path would name a different
    // folder.
    if (named.size() < (size_t)size) std::snprintf(var, (size_t)size, "%s", named.c_str());
}

void upper_case(char *s)
{
    // toupper is undefined for negative values, which a plain char can hold for letters beyond
    // ASCII, hence the cast.
    for (; *s; s++) *s = (char)std::toupper((unsigned char)*s);
}

// The default printer's setting text; ",," when the print system names none.
// The print system is asked once: the list marks its default.
void default_printer(char *buf, int size)
{
    // Written first, so that it stands when no printer in the list matches the default name.
    std::snprintf(buf, (size_t)size, ",,");
    std::vector<PL_PRINTERINFO> list;
    pl_list_printers(&list);
    std::string def = pl_default_printer_in(list);
    for (const PL_PRINTERINFO &p : list)
        if (p.name == def) {
            printer_settingtext(p, buf, size);
            return;
        }
}

void read_step(int step)
{
    std::string folder = program_folder();
    // Asking the print system is slow: only for a printer key the file lacks.
    char printer[260] = "";
    for (int i = 0; i < setting_keycount; i++) {
        const SETTINGKEY &k = setting_keys[i];
        if (k.step != step) continue;
        const char *sdef = k.sdef;
        int idef = k.idef;
        if (step == SKS_FOLDER) sdef = folder.c_str();
        // This default follows another setting's current value, so exclude_nonins has to be read
        // before this row.
        if (k.var == &minmaxavg_excludenonins) idef = exclude_nonins;
        if ((k.var == report_printer || k.var == plot_printer) && !ini_haskey(k.key)) {
            // An empty buffer means the print system has not been asked yet; the answer is kept so
            // that both printer keys can share it.
            if (!printer[0]) default_printer(printer, sizeof printer);
            sdef = printer;
        }
        settingkey_read(k, sdef, idef);
        // kvbkup is picked out by its address and mended whatever step its row is in, while only
        // rows of the folder step lose trailing slashes. Rows of that step have to be strings,
        // because their variable is used as a char buffer here.
        if (step == SKS_FOLDER || k.var == kvbkup) {
            if (step == SKS_FOLDER) strip_trailing_slashes((char *)k.var);
            mend_codepage_folder((char *)k.var, k.size);
        }
    }
}

int write_rows(int from_step, int to_step)
{
    int ok = 1;
    for (int i = 0; i < setting_keycount; i++) {
        const SETTINGKEY &k = setting_keys[i];
        // Both ends of the range are included, and the comparison relies on the numeric order of
        // the step constants.
        if (k.step < from_step || k.step > to_step || (k.flags & SKF_NOSAVE)) continue;
        if (!settingkey_write(k)) ok = 0;
    }
    return ok;
}

// Moves a w x h rectangle at (x, y) into the work area, shrinking it when
// it is larger than the area.
void clamp_into(const WORKAREA &wa, int *x, int *y, int *w, int *h)
{
    // The size is cut first because the limits for x and y depend on it. In the 640 x 480 fallback
    // area a window 800 wide at x = 100 becomes 640 wide, and x then moves to 640 - 640 = 0.
    if (*w > wa.right - wa.left) *w = wa.right - wa.left;
    if (*h > wa.bottom - wa.top) *h = wa.bottom - wa.top;
    if (*x > wa.right - *w) *x = wa.right - *w;
    if (*x < wa.left) *x = wa.left;
    if (*y > wa.bottom - *h) *y = wa.bottom - *h;
    if (*y < wa.top) *y = wa.top;
}

}  // namespace

void set_plottables()
{
    std::memcpy(sheet_size, SHEET_SIZES, sizeof sheet_size);
    sheet_margin[0] = 0.6875;
    sheet_margin[1] = 0.25;
    std::memcpy(hpgl_p1p2, HPGL_P1P2, sizeof hpgl_p1p2);
    std::memcpy(plot_frame, PLOT_FRAME, sizeof plot_frame);
}

void settingkey_read(const SETTINGKEY &k, const char *sdef, int idef)
{
    // The type alone decides how k.var is cast, so it must match the variable: int for SK_BOOL and
    // SK_INT, double for SK_REAL, a buffer of k.size characters for SK_STR.
    switch (k.type) {
    case SK_BOOL: ini_getbool(k.key, idef, (int *)k.var); break;
    case SK_INT: {
        int v = ini_getint(k.key, idef, nullptr);
        // A value outside lo to hi becomes the default, not the nearer limit; lo and hi themselves
        // are accepted.
        if ((k.flags & SKF_RANGE) && (v < k.lo || v > k.hi)) v = idef;
        *(int *)k.var = v;
        break;
    }
    case SK_REAL: ini_getreal(k.key, sdef ? sdef : "0", (double *)k.var); break;
    case SK_STR:
        ini_getstr(k.key, sdef ? sdef : "", k.size, (char *)k.var);
        if (k.flags & SKF_UPPER) upper_case((char *)k.var);
        break;
    }
}

int settingkey_write(const SETTINGKEY &k)
{
    switch (k.type) {
    case SK_BOOL: return ini_putbool(k.key, *(int *)k.var);
    case SK_INT: return ini_putint(k.key, *(int *)k.var);
    case SK_REAL: return ini_putreal(k.key, *(double *)k.var);
    default: return ini_putstr(k.key, (const char *)k.var);
    }
}

const SETTINGKEY *settingkey_find(const char *key)
{
    for (int i = 0; i < setting_keycount; i++)
        if (std::strcmp(setting_keys[i].key, key) == 0) return &setting_keys[i];
    return nullptr;
}

namespace {

int read_globvar()
{
    // Cleared first, so that a read that fails part-way leaves save_globvar blocked.
    settings_loaded = 0;
    set_plottables();

    read_step(SKS_OUTPUT);
    printerplot_boldoutline = 0;
    tiff_boldoutline = 0;
    if (plot_plottype != 0 && plot_plottype != 1 && plot_plottype != 4) plot_plottype = 0;

    read_step(SKS_SHELL);
    reset_runstate();

    char repeat[80];
    ini_getstr("repeat_cmds", REPEAT_DEFAULT, sizeof repeat, repeat);
    parse_repeatcmds(repeat);

    read_step(SKS_FOLDER);
    read_step(SKS_COMPANY);
    for (int i = 0; i < 5; i++) {
        char key[8];
        std::snprintf(key, sizeof key, "pp_%d", i + 1);
        ini_getstr(key, "", 259, recent_projects[i]);
    }
    read_step(SKS_REST);

    // Frees the buffers of an earlier call, which would otherwise leak; on the first call both
    // pointers are null and nothing happens.
    free_globvar_buffers();
    sh_abv = (unsigned char *)std::malloc(SH_ABV_SIZE);
    if (!sh_abv) {
        error_box("ERROR(init_globvar): Couldn't allocate memory for sh_abv.");
        return 0;
    }
    cr_abv = (unsigned char *)std::malloc(CR_ABV_SIZE);
    if (!cr_abv) {
        free_globvar_buffers();
        error_box("ERROR(init_globvar): Couldn't allocate memory for cr_abv.");
        return 0;
    }

    read_part(toolbar_settingspart);
    pick_tol = 1.0;
    last_cmdid = 666;

    read_step(SKS_LATE);
    // Only the full hundreds from 100 to 900 pass; 450 leaves a remainder of 50 and becomes 400.
    if (printerplot_fontweight < 100 || printerplot_fontweight > 900 || printerplot_fontweight % 100)
        printerplot_fontweight = 400;
    if (printerplot_numcopies < 1) printerplot_numcopies = 1;
    autoredraw = 1;

    read_rptcolumnorder();
    read_part(search_settingspart);
    read_part(helpgrid_settingspart);

    // The window layer reads these again once the screen is known; read
    // here too so that they are saved back as they were.
    read_step(SKS_TOOLWIN);

    settings_loaded = 1;
    return 1;
}

}  // namespace

int init_globvar(HWND)
{
    // Every key from one look at the file.
    ini_holdwrites();
    int ok = read_globvar();
    // Runs after a failed read as well, to pair with ini_holdwrites.
    ini_writeall();
    return ok;
}

int save_globvar(void (*more)())
{
    // Without a completed read nothing is written and no warning is shown.
    if (!settings_loaded) return 0;
    ini_clear_writefailures();
    // Every key into memory, then the file written once.
    ini_holdwrites();

    // The results of the single writes are not looked at; the failure count, cleared above, is
    // checked after the file has been written.
    write_rows(SKS_OUTPUT, SKS_SHELL);
    char repeat[REPEAT_COUNT + 1];
    build_repeatcmds(repeat);
    ini_putstr("repeat_cmds", repeat);
    write_rows(SKS_FOLDER, SKS_TOOLWIN);
    for (int i = 0; i < 5; i++) {
        char key[8];
        std::snprintf(key, sizeof key, "pp_%d", i + 1);
        ini_putstr(key, recent_projects[i]);
    }
    write_rptcolumnorder();
    write_part(search_settingspart);
    write_part(helpgrid_settingspart);
    write_part(toolbar_settingspart);
    // Has to come before ini_writeall, so that the keys it sets go out in the same write.
    if (more) more();
    ini_writeall();

    if (ini_writefailures() == 0) return 1;
    error_box("WARNING: Settings could not be saved to PLNR.INI.");
    return 0;
}

void read_layercolors() { read_step(SKS_COLOR); }

void free_globvar_buffers()
{
    std::free(sh_abv);
    std::free(cr_abv);
    sh_abv = nullptr;
    cr_abv = nullptr;
}

void get_templatename(char *buf) { ini_getstr("templatename", "DEFAULT", 256, buf); }

void put_templatename(const char *name) { ini_putstr("templatename", name); }

// A null function brings back the fixed fallback area, so get_workarea can call the pointer
// unchecked.
void set_workarea_source(workarea_fn fn) { workarea_source = fn ? fn : fallback_workarea; }

WORKAREA get_workarea() { return workarea_source(); }

void read_windowplacement(int *show, int *x, int *y, int *width, int *height)
{
    // A file without window_show counts as 1, so a first start is maximised.
    if (ini_getint("window_show", 1, nullptr) == 1) {
        *show = SW_MAXIMIZE;
        *x = CW_USEDEFAULT;
        *y = 0;
        *width = CW_USEDEFAULT;
        *height = 0;
        return;
    }
    *show = SW_SHOW;
    ini_getint("window_x", 0, x);
    ini_getint("window_y", 0, y);
    ini_getint("window_width", 640, width);
    ini_getint("window_height", 480, height);
    // clamp_into only cuts sizes that are too large, so zero and negative ones are replaced
    // beforehand.
    if (*width <= 0) *width = 640;
    if (*height <= 0) *height = 480;
    clamp_into(get_workarea(), x, y, width, height);
}

void save_windowplacement(int maximized_or_minimized, int left, int top, int right, int bottom)
{
    // A window closed while minimised comes back maximised, because read_windowplacement turns 1
    // into SW_MAXIMIZE.
    if (maximized_or_minimized) {
        ini_putint("window_show", 1);
        return;
    }
    ini_holdwrites();
    ini_putint("window_show", 0);
    ini_putint("window_x", left);
    ini_putint("window_y", top);
    ini_putint("window_width", right - left);
    ini_putint("window_height", bottom - top);
    ini_writeall();
}

void read_toolwindowplacement(int tl_x, int tl_y, int br_x, int br_y)
{
    ini_getbool("preview_show", 1, &preview_show);
    ini_getint("preview_x", 0, &preview_x);
    ini_getint("preview_y", 0, &preview_y);
    ini_getint("preview_width", 130, &preview_width);
    ini_getint("preview_height", 260, &preview_height);
    ini_getbool("worldmap_show", 1, &worldmap_show);
    ini_getint("worldmap_width", 130, &worldmap_width);
    ini_getint("worldmap_height", 130, &worldmap_height);
    // The size is read before the position because the default position uses it. The corner pixel
    // belongs to the window, hence the + 1: with br_x = 799 and a width of 130 the default x is
    // 670, and the window covers 670 to 799.
    ini_getint("worldmap_x", br_x - worldmap_width + 1, &worldmap_x);
    ini_getint("worldmap_y", tl_y, &worldmap_y);
    // Read through the table row so that the row's type and range apply, with 0 as the default.
    // The row has to stay in the table, since the lookup gives null for an unknown key and its
    // result is dereferenced directly.
    settingkey_read(*settingkey_find("worldmap_mode"), nullptr, 0);
    ini_getbool("planwindow_show", 1, &planwindow_show);
    ini_getint("planwindow_width", 130, &planwindow_width);
    ini_getint("planwindow_height", 130, &planwindow_height);
    ini_getint("planwindow_x", br_x - planwindow_width + 1, &planwindow_x);
    ini_getint("planwindow_y", br_y - planwindow_height + 1, &planwindow_y);
    ini_getbool("crikhelpwindow_show", 1, &crikhelpwindow_show);
    ini_getint("crikhelpwindow_width", 130, &crikhelpwindow_width);
    ini_getint("crikhelpwindow_height", 130, &crikhelpwindow_height);
    ini_getint("crikhelpwindow_x", tl_x, &crikhelpwindow_x);
    ini_getint("crikhelpwindow_y", tl_y, &crikhelpwindow_y);
}

// The settings file has always lived in the program folder on this
// system: there is no older shared folder a copy could be left in, so
// there is nothing to move.
void move_inifile() {}
