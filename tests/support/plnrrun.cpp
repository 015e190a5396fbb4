#include "tests/support/plnrrun.h"

#include <cstdio>
#include <cstring>

#include "import/opendlg.h"
#include "model/project.h"
#include "project/projopen.h"
#include "platform/testdrv.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "services/progdir.h"
#include "tests/support/sectfixture.h"
#include "tests/support/standin_log.h"
#include "tests/support/testenv.h"
#include "view/transform.h"

int plnr_main(int argc, char **argv);

namespace {
const std::vector<std::function<void()>> *cur_steps;
size_t next_step;
bool closed;
bool close_when_done;

int idle_step()
{
    if (closed) return 0;
    if (next_step < cur_steps->size()) {
        (*cur_steps)[next_step++]();
        return 1;
    }
    if (!close_when_done) return 0;
    closed = true;
    if (hwnd_main) pl_post_message(hwnd_main, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 1;
}

// The palette objects and interface fonts the test program made before a
// run: the program makes its own at start and deletes them at the end,
// which would leave the later tests of the same process with none.
struct DrawingObjects {
    HBRUSH brush[PALETTE_COLORS];
    HPEN pen[2][PALETTE_COLORS];
    HFONT ui, name, fixed;
    HBRUSH btnface;
};

DrawingObjects take_drawing_objects()
{
    DrawingObjects d;
    std::memcpy(d.brush, palette_brush, sizeof d.brush);
    std::memcpy(d.pen, palette_pen, sizeof d.pen);
    d.ui = ui_font;
    d.name = name_font;
    d.fixed = fixed_font;
    d.btnface = btnface_brush;
    // Set aside, not shared: the program's own start replaces what it finds.
    std::memset(palette_brush, 0, sizeof palette_brush);
    std::memset(palette_pen, 0, sizeof palette_pen);
    ui_font = name_font = fixed_font = nullptr;
    btnface_brush = nullptr;
    return d;
}

void give_back_drawing_objects(const DrawingObjects &d)
{
    std::memcpy(palette_brush, d.brush, sizeof d.brush);
    std::memcpy(palette_pen, d.pen, sizeof d.pen);
    ui_font = d.ui;
    name_font = d.name;
    fixed_font = d.fixed;
    btnface_brush = d.btnface;
}
}  // namespace

int run_plnr(const std::string &folder, const std::vector<std::function<void()>> &steps, bool close_after,
             const std::vector<std::string> &args)
{
    close_when_done = close_after;
    // The program starts as a new process would: a project an earlier test
    // of this process left open is closed first.
    if (proj_open) sectfix_closeproject();
    td_init();
    td_reset_queue();
    td_msgbox_autoanswer(1);
    set_programdir_to(folder.c_str());
    standin_clear();
    // A test may have registered the spreadsheet control's class on its own:
    // start-up registers it and fails when it is there already.
    pl_unregister_class("PLNR:SPREADSHEET");
    cur_steps = &steps;
    next_step = 0;
    closed = false;
    td_set_idle_hook(idle_step);
    const DrawingObjects before = take_drawing_objects();
    std::vector<std::string> words = {"plnr"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    int rc = plnr_main((int)words.size(), argv.data());
    give_back_drawing_objects(before);
    td_set_idle_hook(nullptr);
    td_reset_queue();
    return rc;
}

std::vector<std::string> standin_calls()
{
    std::vector<std::string> out;
    for (int i = 0; i < standin_count(); i++) out.push_back(standin_name(i));
    return out;
}

void write_ini(const std::string &folder, const std::vector<std::string> &lines)
{
    std::FILE *f = std::fopen((folder + "/PLNR.INI").c_str(), "wb");
    for (const std::string &l : lines) std::fprintf(f, "%s\r\n", l.c_str());
    std::fclose(f);
}

std::string ini_value(const std::string &folder, const std::string &key)
{
    std::string text = read_file_bytes(folder + "/PLNR.INI");
    std::string want = "\n" + key + "=";
    size_t at = text.find(want);
    if (at == std::string::npos) return "";
    at += want.size();
    size_t end = text.find_first_of("\r\n", at);
    return text.substr(at, end - at);
}

POINT world_pixel(pnt w)
{
    int x = 0, y = 0;
    worldtoscreen(w.x, w.y, &x, &y);
    return POINT{x, y};
}

void click_world(pnt w, int dx, int dy)
{
    POINT p = world_pixel(w);
    td_mouse_move(hwnd_main, p.x + dx, p.y + dy);
    td_click(hwnd_main, p.x + dx, p.y + dy);
}

std::vector<std::string> msgbox_texts()
{
    std::vector<std::string> out;
    for (const TD_MSGBOX &m : td_msgbox_log()) out.push_back(m.text);
    return out;
}

std::function<void()> open_project_step(const std::string &dir, const char *name)
{
    std::string n = name;
    return [dir, n] {
        snprintf(sel_dir, sizeof sel_dir, "%s/", dir.c_str());
        snprintf(sel_name, sizeof sel_name, "%s", n.c_str());
        open_project(hwnd_main, 0);
    };
}
