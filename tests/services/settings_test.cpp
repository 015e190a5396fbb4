/*
 * Checks the way of the program's settings between its global variables and PLNR.INI.
 * program_folder must run before start_up, because it names the folder to read, sets the printer
 * list and clears the message log. start_up then fills the globals and save_globvar writes them
 * back, after which the tests compare variables, single keys or the whole file. The globals live
 * on from test to test, so a test that plants odd values restores them. Window placement and the
 * string of command switches are checked in the same folders or directly, and the last test starts
 * the program in a child process short of memory.
 */
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "project/projopen.h"
#include "project/search.h"
#include "platform/printer.h"
#include "platform/testdrv.h"
#include "platform/writegate.h"
#include "services/progdir.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "services/settings_table.h"
#include "tests/support/testenv.h"
#include "view/helpgrid.h"

namespace {

void write_file(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would never end.
std::string replace_all(std::string s, const std::string &from, const std::string &to)
{
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// Only the PDF printer is installed, wherever the tests run.
const std::vector<PL_PRINTERINFO> pdf_only = {{PL_PDF_PRINTER, "", "FILE:", "PDF", "Writes a PDF file", "", 1}};

// A fresh program folder holding the given settings file (none when empty).
std::string program_folder(const char *tag, const std::string &ini = "")
{
    // The printer settings take their defaults from this list, so it is set before any start-up
    // and the results do not depend on the machine.
    pl_set_printer_list(&pdf_only);
    std::string dir = test_tempdir(tag);
    EXPECT_TRUE(set_programdir_to(dir.c_str()));
    if (!ini.empty()) write_file(dir + "/PLNR.INI", ini);
    td_msgbox_autoanswer(1);
    td_msgbox_clear();
    return dir;
}

// A failed ASSERT in this helper ends only the helper, and the calling test runs on with the
// failure recorded.
void start_up()
{
    ASSERT_EQ(init_globvar(nullptr), 1);
    read_layercolors();
}

// Gives the number of bytes a setting's variable takes. Strings use the array size from the table,
// while bools and ints are both stored as int.
size_t value_size(const SETTINGKEY &k)
{
    switch (k.type) {
    case SK_REAL: return sizeof(double);
    case SK_STR: return (size_t)k.size;
    default: return sizeof(int);
    }
}

// The line break before the key and the equals sign after it make the match cover a whole key, so
// "screen" is not found inside a longer name. The 3 added to the key's length skips CR, LF and the
// equals sign. A key on the very first line would not be found, but these files begin with a
// section or a comment.
std::string value_in(const std::string &text, const std::string &key)
{
    size_t at = text.find("\r\n" + key + "=");
    if (at == std::string::npos) return "<missing>";
    at += key.size() + 3;
    return text.substr(at, text.find("\r\n", at) - at);
}

}  // namespace

TEST(Settings, FreshFolderWritesEveryKeyWithItsDefault)
{
    std::string dir = program_folder("set-fresh");
    start_up();
    ASSERT_EQ(save_globvar(), 1);
    // The temporary folder has another name on each run, so the expected file carries @PROG@ in
    // its place.
    std::string want = replace_all(read_file_bytes(fixture_path("settings/defaults.ini")), "@PROG@", dir);
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(read_file_bytes(dir + "/PLNR.INI"), want);
    EXPECT_TRUE(td_msgbox_log().empty());
}

namespace {
int replaces = 0;
long count_replaces(int fd, long n, long long)
{
    // A file replaced whole: its data written once into the temporary.
    if (fd >= 0 && n > 0) replaces++;
    return n;
}
}  // namespace

// Saving every setting at once (at exit, and so at the end of a first run)
// writes the settings file once, not once per key.
TEST(Settings, SavingWritesTheFileOnce)
{
    std::string dir = program_folder("set-once");
    start_up();
    replaces = 0;
    pl_write_hook = count_replaces;
    ASSERT_EQ(save_globvar(), 1);
    // The hook is global and is taken off again before anything else writes.
    pl_write_hook = nullptr;
    EXPECT_EQ(replaces, 1);
    EXPECT_NE(read_file_bytes(dir + "/PLNR.INI").find("\r\nplot_plottype="), std::string::npos);
}

// A first start takes the print system's default printer for both printer
// settings, and asks the print system for its printers once.
TEST(Settings, AFirstStartAsksThePrintSystemOnce)
{
    const std::vector<PL_PRINTERINFO> two = {
        {"Office", "", "CUPS", "Laser 9", "Second floor", "", 0},
        {"Plotter", "", "CUPS", "Wide 36", "Drafting room", "", 1},
        {PL_PDF_PRINTER, "", "FILE:", "PDF", "Writes a PDF file", "", 0}};
    program_folder("set-printers");
    pl_set_printer_list(&two);
    // The counter runs on for the whole process, so only the difference across start_up tells how
    // often the list was asked for.
    int before = pl_printer_listings();
    start_up();
    EXPECT_EQ(pl_printer_listings() - before, 1);
    // The setting joins the first, fourth and third fields of the entry. Plotter is taken and not
    // Office, the first in the list, because its last field marks it as the default.
    EXPECT_STREQ(report_printer, "Plotter,Wide 36,CUPS");
    EXPECT_STREQ(plot_printer, "Plotter,Wide 36,CUPS");
    // The list of this test is a local variable passed by address, so the file-wide list goes back
    // before the local one is destroyed.
    pl_set_printer_list(&pdf_only);
}

TEST(Settings, DefaultsWithoutAFile)
{
    std::string dir = program_folder("set-nofile");
    start_up();
    EXPECT_EQ(access((dir + "/PLNR.INI").c_str(), F_OK), -1);  // reading creates nothing
    EXPECT_EQ(screen, 1);
    EXPECT_EQ(printerplot_fontweight, 400);
    EXPECT_EQ(default_scale, 0.125);
    // The folder settings start out as the program folder itself.
    EXPECT_STREQ(export_path, dir.c_str());
    EXPECT_STREQ(report_printer, "PDF file,PDF,FILE:");
    EXPECT_STREQ(plot_printer, "PDF file,PDF,FILE:");
    EXPECT_EQ(sheet_size[4][0], 48);
    EXPECT_EQ(sheet_size[0][1], 8.5);
    EXPECT_EQ(hpgl_p1p2[1][2][0], -10512);
    EXPECT_EQ(plot_frame[0][1][2], 16640);
    EXPECT_NE(sh_abv, nullptr);
    EXPECT_NE(cr_abv, nullptr);
    EXPECT_EQ(cur_area, -1);
    EXPECT_EQ(last_cmdid, 666);
    for (int i = 0; i < REPEAT_COUNT; i++) EXPECT_EQ(repeat_flags[i], 1);
}

TEST(Settings, ValuesTheProgramCorrects)
{
    std::string dir = program_folder("set-correct",
                                     "[SETTINGS]\r\n"
                                     "printerplot_fontweight=450\r\n"
                                     "plot_labelsize=7\r\n"
                                     "printerplot_numcopies=0\r\n"
                                     "autoredraw=0\r\n"
                                     "printerplot_boldoutline=1\r\n"
                                     "tiff_boldoutline=1\r\n"
                                     "export_path=/data/Exports//\r\n"
                                     "plan_userextension=tif\r\n"
                                     "exclude_nonins=1\r\n");
    start_up();
    // Weights are whole hundreds, so 450 falls back to 400.
    EXPECT_EQ(printerplot_fontweight, 400);
    EXPECT_EQ(plot_labelsize, 0);
    EXPECT_EQ(printerplot_numcopies, 1);
    // This one and the two bold outline settings below get the same value whatever the file says.
    EXPECT_EQ(autoredraw, 1);
    EXPECT_EQ(printerplot_boldoutline, 0);
    EXPECT_EQ(tiff_boldoutline, 0);
    EXPECT_STREQ(export_path, "/data/Exports");  // paths keep their case here
    EXPECT_STREQ(plan_userextension, "TIF");
    EXPECT_EQ(minmaxavg_excludenonins, 1);  // its default follows exclude_nonins
    // Saving writes the corrected values, so the next start finds a file that needs no correction.
    ASSERT_EQ(save_globvar(), 1);
    std::string text = read_file_bytes(dir + "/PLNR.INI");
    EXPECT_EQ(value_in(text, "printerplot_fontweight"), "400");
    EXPECT_EQ(value_in(text, "plot_labelsize"), "0");
    EXPECT_EQ(value_in(text, "printerplot_numcopies"), "1");
    EXPECT_EQ(value_in(text, "autoredraw"), "1");
    EXPECT_EQ(value_in(text, "export_path"), "/data/Exports");
}

// Folder keys an older version wrote in the code page (bytes that are no
// UTF-8) name the folders the file system holds under those letters; a
// setting whose bytes name a folder, or that names none either way, stays.
TEST(Settings, FolderKeysWrittenInTheCodePageNameTheFoldersAsStored)
{
    std::string dir = test_tempdir("set-cp1252");
    // The first two folders have UTF-8 names and the third a single byte that is not valid UTF-8.
    // The literals are split because a hex escape runs on as long as hex digits follow, and the c
    // of "cher" is one.
    for (const char *f : {"/D\xC3\xA4" "cher", "/\xC3\x96lig", "/Alt\xFC"}) mkdir((dir + f).c_str(), 0700);
    program_folder("set-cp1252-prog", "[SETTINGS]\r\n"
                                      "projects_path=" + dir + "/D\xE4" "cher\\\r\n"
                                      "kvbkup=" + dir + "/\xD6lig\r\n"
                                      "export_path=" + dir + "/Alt\xFC\r\n"
                                      "import_path=" + dir + "/Nirgends\xFC\r\n"
                                      "search_path=" + dir + "/D\xE4" "cher\r\n");
    start_up();
    // The byte E4 is turned into its UTF-8 form because a folder of that name exists, and the
    // backslash at the end is dropped.
    EXPECT_EQ(std::string(projects_path), dir + "/D\xC3\xA4" "cher");
    EXPECT_EQ(std::string(kvbkup), dir + "/\xC3\x96lig");
    // This folder exists under the very byte in the file, so the bytes stay. The next path exists
    // in neither form and stays too.
    EXPECT_EQ(std::string(export_path), dir + "/Alt\xFC");
    EXPECT_EQ(std::string(import_path), dir + "/Nirgends\xFC");
    EXPECT_EQ(std::string(search_path), dir + "/D\xC3\xA4" "cher");
    EXPECT_EQ(td_msgbox_log().size(), 0u);
}

TEST(Settings, FontWeightsOnTheHundredsAreKept)
{
    for (int w : {100, 500, 900}) {
        program_folder("set-weight", "[SETTINGS]\r\nprinterplot_fontweight=" + std::to_string(w) + "\r\n");
        start_up();
        EXPECT_EQ(printerplot_fontweight, w);
    }
    // Zero and -100 are whole hundreds as well, so being a multiple is not enough: the weight must
    // also lie between 100 and 900.
    for (int w : {0, 50, 1000, -100}) {
        program_folder("set-weight", "[SETTINGS]\r\nprinterplot_fontweight=" + std::to_string(w) + "\r\n");
        start_up();
        EXPECT_EQ(printerplot_fontweight, 400) << w;
    }
}

TEST(Settings, IndexesOutOfRangeTakeTheirDefault)
{
    // Each case writes a file with one key and looks at the variable behind it. Values at the edge
    // are kept, such as line_thickness 10, while 0 and 11 take the default 1. For plot_plottype 4
    // is accepted and 2 is not, so the allowed values there are not one unbroken range.
    struct Case {
        const char *key;
        const char *value;
        int *var;
        int want;
    } cases[] = {
        {"screen", "16", &screen, 1},
        {"shape", "-1", &shape, 7},
        {"noneedgetype", "99", &noneedgetype, 7},
        {"helpline", "15", &helpline, 15},
        {"printer_plotsize", "5", &printer_plotsize, 0},
        {"plotter_plotsize", "-1", &plotter_plotsize, 3},
        {"export_plotsize", "4", &export_plotsize, 4},
        {"header_plotsize", "7", &header_plotsize, 0},
        {"current_border", "5", &current_border, 0},
        {"line_thickness", "0", &line_thickness, 1},
        {"line_thickness", "11", &line_thickness, 1},
        {"line_thickness", "10", &line_thickness, 10},
        {"selectboxsize", "5", &selectboxsize, 3},
        {"selectboxsize", "0", &selectboxsize, 0},
        {"cb_accuracy", "-1", &cb_accuracy, 4},
        {"show_refpnt", "3", &show_refpnt, 1},
        {"dimen_unittype", "5", &dimen_unittype, 0},
        {"export_precision", "21", &export_precision, 6},
        {"printerplot_linesize", "0", &printerplot_linesize, 2},
        {"plot_plottype", "2", &plot_plottype, 0},
        {"plot_plottype", "4", &plot_plottype, 4},
        {"worldmap_mode", "2", &worldmap_mode, 0},
    };
    for (auto &c : cases) {
        program_folder("set-range", std::string("[SETTINGS]\r\n") + c.key + "=" + c.value + "\r\n");
        start_up();
        EXPECT_EQ(*c.var, c.want) << c.key << "=" << c.value;
    }
}

// Every key written and read back gives the value it had.
// Puts every setting back as it found it: the values this file plants
// (bad font names, odd sizes) are not what later tests start from.
struct KeepSettings {
    // Holds the raw bytes of each variable in the order of setting_keys, so the destructor can
    // match them by index. The strings are built with a length and may therefore contain zero
    // bytes.
    std::vector<std::string> bytes;
    KeepSettings()
    {
        for (int i = 0; i < setting_keycount; i++)
            bytes.emplace_back((const char *)setting_keys[i].var, value_size(setting_keys[i]));
    }
    ~KeepSettings()
    {
        for (int i = 0; i < setting_keycount; i++) std::memcpy(setting_keys[i].var, bytes[i].data(), bytes[i].size());
    }
};

TEST(Settings, EveryKeyRoundTrips)
{
    // Declared first, so the settings are put back at the end of the test, even when an assertion
    // leaves it early.
    KeepSettings keep;
    program_folder("set-roundtrip");
    start_up();
    // One row for each key, with the bytes expected after reading back. 264 is a multiple of 8, so
    // with alignas each row can be read as a double. No setting may take more than 264 bytes.
    alignas(double) char want[300][264];
    ASSERT_LE(setting_keycount, 300);
    // Each variable gets a value other than its default, so a key that was not saved cannot pass
    // by falling back to it. Bools are flipped. Ints with a range move up by one, or go to the
    // lowest value when the default is the highest. The other ints and the reals depend on the
    // index, which also shows up two keys that are mixed up, and 3/32 + i is exact in binary.
    for (int i = 0; i < setting_keycount; i++) {
        const SETTINGKEY &k = setting_keys[i];
        switch (k.type) {
        case SK_BOOL: *(int *)k.var = !k.idef; break;
        case SK_INT: *(int *)k.var = (k.flags & SKF_RANGE) ? (k.idef == k.hi ? k.lo : k.idef + 1) : k.idef + 100 + i; break;
        case SK_REAL: *(double *)k.var = 3.0 / 32.0 + i; break;
        case SK_STR: std::snprintf((char *)k.var, (size_t)k.size, "V%d", i); break;
        }
        std::memcpy(want[i], k.var, value_size(k));
    }
    // The loop's value for the weight need not be a whole hundred, and start-up would turn it into
    // 400. The pointer difference gives the row of the key, where the expected value is replaced
    // too.
    printerplot_fontweight = 700;
    std::memcpy(want[settingkey_find("printerplot_fontweight") - setting_keys], &printerplot_fontweight, sizeof(int));
    // The value 4 is one that start-up accepts for this key, whereas the loop's choice may be
    // refused.
    plot_plottype = 4;
    std::memcpy(want[settingkey_find("plot_plottype") - setting_keys], &plot_plottype, sizeof(int));
    // Start-up sets these three itself, so the expected rows take the forced values. The rows are
    // found by the address of the variable.
    int *forced[] = {&printerplot_boldoutline, &tiff_boldoutline, &autoredraw};
    int forced_to[] = {0, 0, 1};
    for (int f = 0; f < 3; f++) {
        *forced[f] = forced_to[f];
        for (int i = 0; i < setting_keycount; i++)
            if (setting_keys[i].var == forced[f]) std::memcpy(want[i], forced[f], sizeof(int));
    }
    // Every third switch is off, so a string that is shifted by one position does not read back
    // equal.
    for (int i = 0; i < REPEAT_COUNT; i++) repeat_flags[i] = i % 3 == 0 ? 0 : 1;
    for (int i = 0; i < 5; i++) std::snprintf(recent_projects[i], 259, "/projects/P%d", i);
    std::strcpy(search_string, "SMITH");
    search_dosubdirs = 1;
    helpgrid_angle = 3.0 / 32.0;
    helpgrid_visible = 1;
    ASSERT_EQ(save_globvar(), 1);

    // Wipe everything, then read back.
    for (int i = 0; i < setting_keycount; i++) std::memset(setting_keys[i].var, 0x5a, value_size(setting_keys[i]) - 1);
    // Neither 0 nor 1 is left in the switches, so one that is not read again shows up.
    for (int i = 0; i < REPEAT_COUNT; i++) repeat_flags[i] = 7;
    std::memset(recent_projects, 0, sizeof recent_projects);
    start_up();
    for (int i = 0; i < setting_keycount; i++) {
        const SETTINGKEY &k = setting_keys[i];
        // Keys with this flag are not written by save_globvar, so their planted values cannot come
        // back.
        if (k.flags & SKF_NOSAVE) continue;
        switch (k.type) {
        case SK_BOOL:
        case SK_INT: EXPECT_EQ(*(int *)k.var, *(int *)want[i]) << k.key; break;
        case SK_REAL: EXPECT_EQ(*(double *)k.var, *(double *)want[i]) << k.key; break;
        case SK_STR: EXPECT_STREQ((char *)k.var, want[i]) << k.key; break;
        }
    }
    for (int i = 0; i < REPEAT_COUNT; i++) EXPECT_EQ(repeat_flags[i], i % 3 == 0 ? 0 : 1);
    for (int i = 0; i < 5; i++) EXPECT_EQ(recent_projects[i], "/projects/P" + std::to_string(i));
    EXPECT_STREQ(search_string, "SMITH");
    EXPECT_EQ(search_dosubdirs, 1);
    EXPECT_EQ(helpgrid_angle, 3.0 / 32.0);
    EXPECT_EQ(helpgrid_visible, 1);
}

TEST(Settings, AThirtySecondScaleSurvivesARestart)
{
    std::string dir = program_folder("set-scale");
    start_up();
    default_scale = 3.0 / 32.0;
    importdxf_scale = 0.125;
    ASSERT_EQ(save_globvar(), 1);
    std::string text = read_file_bytes(dir + "/PLNR.INI");
    // Four decimals would give 0.0938, a different scale, so the text is as long as the value
    // needs.
    EXPECT_EQ(value_in(text, "default_scale"), "0.09375");
    EXPECT_EQ(value_in(text, "importdxf_scale"), "0.1250");
    // Clearing the variable makes sure that the value below comes from the file and not from
    // memory.
    default_scale = 0;
    start_up();
    EXPECT_EQ(default_scale, 3.0 / 32.0);
}

TEST(Settings, SavingKeepsWhatItDoesNotOwn)
{
    std::string dir = program_folder("set-keep",
                                     "; user notes\r\n"
                                     "[SETTINGS]\r\n"
                                     "cmpnyname=Roofing Company\r\n"
                                     "window_show=0\r\n"
                                     "usedig=1\r\n"
                                     "templatename=FLAT\r\n"
                                     "\r\n"
                                     "[QUICKMENU]\r\n"
                                     "numquickmenuids=1\r\n"
                                     "qm_0=2000\r\n");
    start_up();
    EXPECT_STREQ(cmpnyname, "Roofing Company");
    std::strcpy(cmpnyname, "Changed in memory");  // only its dialog writes it
    ASSERT_EQ(save_globvar(), 1);
    std::string text = read_file_bytes(dir + "/PLNR.INI");
    // The comment, the section line and the company name must still open the file, with the name
    // as it was read and not as it was changed in memory.
    EXPECT_EQ(text.rfind("; user notes\r\n[SETTINGS]\r\ncmpnyname=Roofing Company\r\n", 0), 0u);
    EXPECT_EQ(value_in(text, "window_show"), "0");
    EXPECT_EQ(value_in(text, "usedig"), "1");
    EXPECT_EQ(value_in(text, "templatename"), "FLAT");
    EXPECT_NE(text.find("\r\n\r\n[QUICKMENU]\r\nnumquickmenuids=1\r\nqm_0=2000\r\n"), std::string::npos);
    // Each LF must follow a CR. The index i - 1 stays in range because the text begins with a
    // semicolon.
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\n') {
            ASSERT_EQ(text[i - 1], '\r') << "bare LF at " << i;
        }
    }
}

TEST(Settings, TemplateName)
{
    program_folder("set-template");
    char name[256];
    get_templatename(name);
    EXPECT_STREQ(name, "DEFAULT");
    put_templatename("FLATROOF");
    get_templatename(name);
    EXPECT_STREQ(name, "FLATROOF");
}

TEST(Settings, UnwritableFolderGivesOneWarning)
{
    std::string dir = program_folder("set-readonly");
    start_up();
    // The folder is closed after start-up, so only the saving meets the failure.
    chmod(dir.c_str(), 0555);
    bool can_write = access(dir.c_str(), W_OK) == 0;
    if (can_write) {
        // Permission bits do not stop root: use a folder that is gone.
        chmod(dir.c_str(), 0755);
        ASSERT_TRUE(set_programdir_to((dir + "/gone").c_str()));
    }
    EXPECT_EQ(save_globvar(), 0);
    chmod(dir.c_str(), 0755);
    // Many keys fail to be saved, yet the user must get a single message.
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "WARNING: Settings could not be saved to PLNR.INI.");
    EXPECT_EQ(td_msgbox_log()[0].caption, "Planora");
    EXPECT_EQ(access((dir + "/PLNR.INI").c_str(), F_OK), -1);
}

TEST(WindowPlacement, MaximisedByDefault)
{
    program_folder("wp-default");
    int show, x, y, w, h;
    // Without stored values the window opens maximised, and CW_USEDEFAULT leaves its normal place
    // and size to the system.
    read_windowplacement(&show, &x, &y, &w, &h);
    EXPECT_EQ(show, SW_MAXIMIZE);
    EXPECT_EQ(x, CW_USEDEFAULT);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, CW_USEDEFAULT);
    EXPECT_EQ(h, 0);
}

namespace {
// A fixed area of 1024 by 740 makes the clamped positions independent of the screen the tests run
// on.
WORKAREA test_area() { return {0, 0, 1024, 740}; }
}  // namespace

TEST(WindowPlacement, ReadBackAndKeptInsideTheWorkArea)
{
    set_workarea_source(test_area);
    // The size is limited first and the position then moved so that the window fits: 1024 - 800 =
    // 224 and 740 - 600 = 140 for the second case. Sizes of zero or less become 640 by 480.
    struct Case {
        int x, y, w, h;
        int wx, wy, ww, wh;
    } cases[] = {
        {10, 20, 800, 600, 10, 20, 800, 600},         // inside: as saved
        {900, 500, 800, 600, 224, 140, 800, 600},     // off the right and bottom
        {-300, -50, 640, 480, 0, 0, 640, 480},        // off the left and top
        {5000, 5000, 3000, 2000, 0, 0, 1024, 740},    // larger than the area
        {0, 0, 0, -5, 0, 0, 640, 480},                // nonsense sizes
    };
    for (auto &c : cases) {
        program_folder("wp-clamp");
        // The call takes the right and bottom edges, not width and height, so the sizes are added
        // to the position.
        save_windowplacement(0, c.x, c.y, c.x + c.w, c.y + c.h);
        int show, x, y, w, h;
        read_windowplacement(&show, &x, &y, &w, &h);
        EXPECT_EQ(show, SW_SHOW);
        EXPECT_EQ(x, c.wx) << c.x;
        EXPECT_EQ(y, c.wy) << c.y;
        EXPECT_EQ(w, c.ww) << c.w;
        EXPECT_EQ(h, c.wh) << c.h;
    }
    // The source is global, so the test area must not stay behind for later tests.
    set_workarea_source(nullptr);
}

TEST(WindowPlacement, MaximisedWritesOnlyTheShowKey)
{
    std::string dir = program_folder("wp-max");
    save_windowplacement(0, 1, 2, 101, 202);
    // The zeros of the maximised call are not stored. The place and size of the normal window stay
    // in the file, with 101 - 1 = 100 as width and 202 - 2 = 200 as height.
    save_windowplacement(1, 0, 0, 0, 0);
    std::string text = read_file_bytes(dir + "/PLNR.INI");
    EXPECT_EQ(text, "[SETTINGS]\r\nwindow_show=1\r\nwindow_x=1\r\nwindow_y=2\r\nwindow_width=100\r\nwindow_height=200\r\n");
}

TEST(ToolWindows, DefaultsFollowTheDrawingRectangle)
{
    program_folder("tw-defaults", "[SETTINGS]\r\nplanwindow_width=200\r\ncrikhelpwindow_x=77\r\n");
    // The arguments are the left, top, right and bottom edges of the drawing area. Windows at the
    // right end on the last column itself, hence the + 1: 1000 - 130 + 1 = 871.
    read_toolwindowplacement(52, 30, 1000, 700);
    EXPECT_EQ(worldmap_x, 1000 - 130 + 1);
    EXPECT_EQ(worldmap_y, 30);
    // The width of 200 from the file is used to work out the default x, so sizes must be read
    // before positions.
    EXPECT_EQ(planwindow_x, 1000 - 200 + 1);
    EXPECT_EQ(planwindow_y, 700 - 130 + 1);
    // A stored coordinate wins over the default, and each one is taken by itself: x comes from the
    // file while y still follows the top edge.
    EXPECT_EQ(crikhelpwindow_x, 77);
    EXPECT_EQ(crikhelpwindow_y, 30);
    EXPECT_EQ(preview_height, 260);
}

TEST(RepeatCommands, ParseAndBuild)
{
    parse_repeatcmds("0x0");
    EXPECT_EQ(repeat_flags[0], 0);
    EXPECT_EQ(repeat_flags[1], 1);
    EXPECT_EQ(repeat_flags[2], 0);
    for (int i = 3; i < REPEAT_COUNT; i++) EXPECT_EQ(repeat_flags[i], 1);
    char buf[REPEAT_COUNT + 1];
    build_repeatcmds(buf);
    EXPECT_EQ(std::string(buf), "010" + std::string(52, '1'));
    // The string is longer than the table of 55 switches. The extra characters are ignored, and
    // building gives exactly 55 again.
    parse_repeatcmds((std::string(60, '0')).c_str());
    build_repeatcmds(buf);
    EXPECT_EQ(std::string(buf), std::string(55, '0'));
}

// Out of memory for the caches: the message, and no settings written at
// exit over keys that were never read.
TEST(SettingsDeathTest, FailedStartUpSavesNothing)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
    // The folder starts without a settings file, so finding one afterwards would mean that the
    // failed start had saved.
    std::string dir = program_folder("set-nomem");
    // In the fast style the child is forked and runs straight on, so it has the program folder and
    // the empty message log set up above.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The block runs in a child process, so the lowered limit does not reach the other tests. The
    // first number in statm is the current address space in pages, and the limit is that size plus
    // 8 MiB, too little for the caches of init_globvar. The child ends with 3 when the limit could
    // not be set up, 1 when a check failed and 0 when start and save both returned 0, the one
    // message was logged and no file was written.
    EXPECT_EXIT(
        {
            long pages = 0;
            FILE *f = std::fopen("/proc/self/statm", "r");
            if (!f || std::fscanf(f, "%ld", &pages) != 1) _exit(3);
            std::fclose(f);
            struct rlimit lim;
            lim.rlim_cur = lim.rlim_max = (rlim_t)pages * sysconf(_SC_PAGESIZE) + 8 * 1024 * 1024;
            if (setrlimit(RLIMIT_AS, &lim) != 0) _exit(3);
            int started = init_globvar(nullptr);
            int saved = save_globvar();
            bool told = td_msgbox_log().size() == 1 &&
                        td_msgbox_log()[0].text == "ERROR(init_globvar): Couldn't allocate memory for sh_abv.";
            bool written = access((dir + "/PLNR.INI").c_str(), F_OK) == 0;
            _exit(started == 0 && saved == 0 && told && !written ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
