/*
 * Brings a scanned plan into the open project, either from the open dialog or from the project's
 * stored keys, and writes those keys back. Both routes unload the old image, load the new one,
 * place it and then show it, since placing reads plan_image and showing reads plan_place.
 * plan_changed ties them to save_plansettings, which writes nothing while it is 0. init_planimage
 * has to run before either import, because both refuse while plantrees_ok is 0.
 */
#include "import/planimport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "estimate/title.h"
#include "import/cals.h"
#include "import/ccitt.h"
#include "import/opendlg.h"
#include "import/planbracket.h"
#include "import/planimage.h"
#include "import/planplace.h"
#include "import/plantypes.h"
#include "import/tiff.h"
#include "model/commitmark.h"
#include "model/project.h"
#include "model/projsettings.h"
#include "model/secinfo.h"
#include "platform/cursor.h"
#include "platform/files.h"
#include "platform/window.h"
#include "platform/writegate.h"
#include "services/msgbox.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "view/redraw.h"
#include "view/scroll.h"
#include "view/worldmap.h"

int plantrees_ok = 0;
int plan_changed = 0;

void init_planimage()
{
    reset_planimage(&plan_image);
    plan_image.tiles = nullptr;
    plantrees_ok = generate_huffmantree();
    plan_bgcache.dirty = 1;
}

void free_planimage()
{
    free_plantiles(&plan_image);
    free_huffmantree(mode_tree);
    free_huffmantree(white_tree);
    free_huffmantree(black_tree);
    mode_tree = white_tree = black_tree = nullptr;
    if (plan_bgcache.bitmap) pl_delete_object(plan_bgcache.bitmap);
    plan_bgcache.bitmap = nullptr;
}

void prepare_planredraw(int flag) { (void)flag; }

int choose_planfile(HWND hwnd, char *path)
{
    if (!opendlg_run(hwnd, OPENDLG_PLAN)) return 0;
    // Trailing slashes go, but a lone / stays so that the root is still a directory: /plans//
    // gives /plans.
    std::string dir = sel_dir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    char ext[32];
    plan_type_ext(plan_extension, ext, sizeof ext);
    std::string want = dir + "/" + sel_name + "." + ext, found;
    // Without a match the path is kept as built, and the failure shows up at loading.
    if (!pl_find_path(want, &found)) found = want;
    std::snprintf(path, 260, "%s", found.c_str());
    // The readers leave the dialog's factor as the image's scale.
    import_scale = import_planfactor;
    return 1;
}

int load_planfile(const char *path)
{
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    int r = load_cals(path, &plan_image);
    // load_cals answers 0 for loaded, which becomes 1 here; -1 ends the attempt without trying
    // TIFF; any other answer hands the file to load_tiff, whose result is returned as it is.
    int loaded = r == 0 ? 1 : r == -1 ? 0 : load_tiff(path, &plan_image);
    pl_set_cursor(old);
    return loaded;
}

static void redraw_afterplan(HWND hwnd)
{
    prepare_planredraw(1);
    full_redraw(hwnd);
    update_scrollbars(1, 1);
}

static void plan_warnings()
{
    if (plan_image.extra_images == 1)
        error_box("WARNING: Plan consists of more than one image; only one was imported.");
    if (plan_image.orientation_ok == 0) error_box("WARNING: Plan may not be shown at proper orientation.");
}

int open_tiff(HWND hwnd)
{
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    if (!plantrees_ok) {
        error_box("ERROR(open_tiff): Huffman tree could not be generated.");
        return 0;
    }
    char path[260];
    // The map comes back only when it was up: the user may have closed it.
    int map_up = hwnd_worldmap && pl_is_window_visible(hwnd_worldmap);
    // Both windows are restored before chosen is tested, so that a cancelled dialog does not leave
    // the plan window disabled or the map hidden.
    enable_planwindow(0);
    show_worldmap(0);
    int chosen = choose_planfile(hwnd, path);
    enable_planwindow(1);
    if (map_up) show_worldmap(1);
    if (!chosen) return 0;
    unload_planimage();
    // Set before loading: the old image is already gone, so a failed load also counts as a change
    // and the next save stores the keys of no image.
    plan_changed = 1;
    int loaded = load_planfile(path);
    if (loaded) {
        plan_warnings();
        // Moves made to the former image must not shift this one, as place_planimage adds the
        // offsets to its starting corner.
        plan_place.offx = plan_place.offy = 0;
        place_planimage();
        show_placedplan(hwnd, 1);
    }
    redraw_afterplan(hwnd);
    if (loaded && plan_reminder == 1) error_box("REMINDER: Don't forget to verify plan image scale!");
    return 1;
}

int autoimportplan_fn(HWND hwnd, int remind)
{
    // A new project starts with its stored keys: they stay unless the plan
    // changes while it is open.
    plan_changed = 0;
    char name[260];
    if (!auto_importplan || !proj_open) return 0;
    projset_getstr("plan_name", name, "", 259);
    if (!name[0]) return 0;
    if (!plantrees_ok) {
        error_box("ERROR(autoimportplan_fn): Huffman tree could not be generated.");
        return 0;
    }
    unload_planimage();
    int loaded = load_planfile(name);
    if (loaded) {
        int rotation = 0;
        double factor = 1.0;
        projset_getint("plan_rotation", &rotation, 0);
        projset_getreal("plan_scalefactor", &factor, 1.0);
        // The stored values replace what the reader set. A factor of 0 or less would collapse or
        // flip the extents, so 1.0 is used instead.
        plan_image.rotation = rotation;
        plan_image.scalefactor = factor > 0.0 ? factor : 1.0;
        plan_warnings();
        // Turning comes before placing, because a quarter turn swaps the sizes and resolutions
        // that place_planimage reads.
        if (rotation != 0) {
            HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
            int ok = rotate_tiffbmps(rotation);
            pl_set_cursor(old);
            if (!ok) {
                error_box("WARNING: Because the rotation failed, you will have to import this plan image again.");
                // plan_changed is still 0 here, so the stored keys survive this unload.
                unload_planimage();
                redraw_afterplan(hwnd);
                return 0;
            }
        }
        projset_getreal("plan_offsetx", &plan_place.offx, 0.0);
        projset_getreal("plan_offsety", &plan_place.offy, 0.0);
        place_planimage();
        show_placedplan(hwnd, 1);
        plan_changed = 1;
    }
    redraw_afterplan(hwnd);
    if (loaded && remind == 1) error_box("REMINDER: Don't forget to verify plan image scale!");
    return 1;
}

void save_plansettings()
{
    if (!plan_changed || !proj_open) return;
    plan_changed = 0;
    const PLANIMAGE &p = plan_image;
    // With keep 0 the keys describe no image: the empty plan_name makes autoimportplan_fn return
    // early.
    int keep = p.loaded;
    if (keep && std::strlen(p.name) > 255) {
        error_box("WARNING: The plan image's path is too long to remember; it will not be imported with the project.");
        // Nor the image remembered before: the project opens without one.
        keep = 0;
    }
    // One replacement of the file: a kill on the way never leaves a new
    // offset beside an old one.
    const SETPUT keys[] = {
        {"plan_name", keep ? p.name : ""},
        {"plan_rotation", projset_inttext(keep ? p.rotation : 0)},
        {"plan_scalefactor", projset_realtext(keep ? p.scalefactor : 1.0)},
        {"plan_offsetx", projset_fixedtext(keep ? plan_place.offx : 0.0)},
        {"plan_offsety", projset_fixedtext(keep ? plan_place.offy : 0.0)},
    };
    // Counted before the write: if the count has moved afterwards, pl_write_last_error belongs to
    // this save; otherwise errno gives the cause.
    unsigned long failures = pl_write_failures();
    if (projset_putall(keys, 5)) return;
    // The next open would show the image where it was: say so, and why.
    plan_changed = 1;
    char text[200];
    snprintf(text, sizeof text,
             "Sorry, the plan image's place and scale could not be saved in SETTINGS.G80 (%s); the project keeps "
             "those saved before.",
             write_cause(pl_write_failures() != failures ? pl_write_last_error() : errno));
    error_box(text);
}

// The Title command's changed scale re-places the image through it.
const bool title_rescale_hooked = (title_rescaleplan_hook = rescale_planimage, true);

int rescale_planimage(HWND hwnd, double old_inverse)
{
    if (!plan_image.loaded) return 0;
    INFREC info;
    double scale = i_get_rec(0, &info) ? info.scale : 0.0;
    double new_inverse = scale != 0.0 ? 1.0 / scale : 0.0;
    // Returning on an unchanged scale keeps the user's moves, which are dropped below.
    if (new_inverse == old_inverse) return 0;
    // The factor grows with the inverse scale: from 4 to 8, a factor of 1.5 becomes 8 * 1.5 / 4 =
    // 3. An old inverse of 0 gives no ratio, so the factor restarts at 1.
    plan_image.scalefactor = old_inverse != 0.0 ? new_inverse * plan_image.scalefactor / old_inverse : 1.0;
    plan_place.offx = plan_place.offy = 0.0;
    place_planimage();
    show_placedplan(hwnd, 0);
    plan_changed = 1;
    return 1;
}
