/*
 * Answers questions about cricket kinds from one table, so that names, codes, point counts and
 * object counts stay in step. The sub-number functions use a separate string, in which a letter's
 * position is its number. The limit check and the repeat decision build on these, and the start
 * checks look at the current section and cricket to decide whether a command may go on.
 */
#include "crickets/crikkind.h"

#include <cstring>

#include "crickets/crikstate.h"
#include "edit/sectguards.h"
#include "model/reclist.h"
#include "model/records.h"
#include "model/shapefile.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "modes/selectmode.h"

namespace {

struct KINDROW {
    char kind;
    const char *name;
    int code;    // 0: stored as two objects of other kinds
    int points;  // per stored object (V: the larger)
    int add;     // objects stored when added
    int explode; // objects made by exploding one
};

const KINDROW KINDS[] = {
    {'F', "Full", 6, 4, 1, 4},
    {'L', "Long", 4, 3, 1, 2},
    {'W', "Wide", 5, 3, 1, 2},
    {'V', "V-Shape", 0, 4, 2, 2},
    {'T', "To Wall", 7, 4, 2, 2},
    {'Q', "Quarter", 2, 3, 1, 1},
    {'C', "Corner", 2, 3, 1, 1},
    {'4', "Four Sided", 7, 4, 1, 1},
    {'S', "Full Snub Nosed", 10, 6, 1, 6},
    {'X', "Long Snub Nosed", 13, 5, 1, 4},
    {'Y', "Wide Snub Nosed", 11, 4, 1, 3},
    {'Z', "Quarter Snub Nosed", 12, 4, 1, 2},
};

// Add Cricket's sub-numbers 0-7 in order.
const char SUBKINDS[] = "FLWVTQC4";

const KINDROW *find_kind(char kind)
{
    for (const KINDROW &k : KINDS)
        if (k.kind == kind) return &k;
    return nullptr;
}

}  // namespace

const char *crik_kindname(char kind)
{
    const KINDROW *k = find_kind(kind);
    return k ? k->name : "Unknown Cricket Type";
}

int crik_code(char kind, int tandem)
{
    const KINDROW *k = find_kind(kind);
    if (!k || k->code == 0) return 0;
    // To Wall with tandem gives 7 + 50 = 57; a kind with code 0 has left above, so it never yields
    // a bare 50.
    return tandem ? k->code + CRIK_TANDEM_OFFSET : k->code;
}

int crik_objpoints(char kind)
{
    const KINDROW *k = find_kind(kind);
    return k ? k->points : 0;
}

char crik_subkind(int sub) { return sub >= 0 && sub < 8 ? SUBKINDS[sub] : 'F'; }

int crik_kindsub(char kind)
{
    // strchr would find the string's ending zero for kind 0 and give 8, so 0 is kept out.
    const char *at = kind ? std::strchr(SUBKINDS, kind) : nullptr;
    return at ? int(at - SUBKINDS) : 0;
}

int crik_maxreached(char kind, int explode)
{
    int count = shp_polycount(SHP_CRICKETS);
    if (count < 0) count = 0;  // an empty list has no head
    const KINDROW *k = find_kind(kind);
    int added = k ? (explode ? k->explode : k->add) : 1;
    // With 247 stored, exploding a Full needs 4 more, 251, and is refused; adding one makes 248
    // and fits.
    if (count + added <= CRIK_MAXIMUM) return 0;
    error_box("Sorry, maximum number of crickets has been reached.");
    return 1;
}

int addcrik_repeat(const ADDCRIKREC *state)
{
    int sub = state->corner ? crik_kindsub('C') : crik_kindsub(state->kind);
    int r = is_repeatcmd(MODE_ADDCRIK, sub);
    // The limit is checked only when a repeat is due, so its message does not appear when the
    // command ends anyway.
    if (r == 1 && crik_maxreached(state->kind, 0)) return 0;
    return r;
}

int crik_start_needcrickets(HWND, void *)
{
    // The section check comes first, so the list head is not asked for without a section.
    if (!need_current_section() || f_ret_head(SHP_CRICKETS) == -1) {
        mode_end();
        return 0;
    }
    return 1;
}

int crik_start_oncurrent(HWND hwnd, const char *proc, int button, int *running)
{
    MODESTART ms = {proc, 0, 0, button, nullptr, crik_start_needcrickets, 0, nullptr};
    *running = 1;
    if (mode_prologue(hwnd, &ms, nullptr) != MODE_RUNNING) return 0;
    if (cur_cricket != -1) return 1;
    selectcur_start(SHP_CRICKETS, 1);
    return 0;
}
