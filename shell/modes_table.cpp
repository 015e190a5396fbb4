// The mouse procedure of every mode number; modes 2-9 and 32 have none.
#include "crickets/addcrik.h"
#include "crickets/explode.h"
#include "crickets/movecrik.h"
#include "crickets/criktype.h"
#include "crickets/ridge.h"
#include "crickets/snubcmd.h"
#include "crickets/wacricket.h"
#include "edit/addroof.h"
#include "edit/adddrain.h"
#include "edit/areamodes.h"
#include "edit/movearea.h"
#include "edit/polyarea.h"
#include "edit/addarea.h"
#include "edit/addpoint.h"
#include "edit/edgepropscmd.h"
#include "edit/copyroof.h"
#include "edit/erase.h"
#include "edit/splitroof.h"
#include "edit/edgeadjust.h"
#include "edit/autoarea.h"
#include "edit/manualarea.h"
#include "edit/moveroof.h"
#include "edit/pointadjust.h"
#include "edit/removepoint.h"
#include "edit/stretch.h"
#include "edit/voidseq.h"
#include "import/planprops.h"
#include "import/dxfimage.h"
#include "project/workanglecmd.h"
#include "output/bordermodes.h"
#include "output/hdredit.h"
#include "output/hdrlayout.h"
#include "modes/modes.h"
#include "view/measure.h"
#include "view/pickmodes.h"
#include "view/dimen.h"
#include "view/helplines.h"
#include "view/helpgrid.h"
#include "view/notes.h"
#include "view/inspect.h"
#include "view/zoom.h"

namespace {

// The number is stored only so that the checks below can compare it with the row's position;
// lookups go by index and never read it.
struct MODEROW {
    int mode;
    MOUSEPROC proc;
};

// Numbers without a procedure still need a row, because leaving one out would shift each later
// mode to its neighbour's procedure. A new mode therefore takes the row at its own number, and
// MODE_COUNT has to grow when it is added at the end.
constexpr MODEROW mode_table[] = {
    {MODE_IDLE, mp_idle},
    {MODE_ANYCLICK, mp_anyclick},
    {2, nullptr},
    {3, nullptr},
    {4, nullptr},
    {5, nullptr},
    {6, nullptr},
    {7, nullptr},
    {8, nullptr},
    {9, nullptr},
    {MODE_INSPECT, mp_inspect},
    {MODE_WINADJ, mp_winadj},
    {MODE_ZOOM, mp_zoom},
    {MODE_ADJUST, mp_adjust},
    {MODE_GISELECT, mp_giselect},
    {MODE_REFPNT, mp_selectrefpnt},
    {MODE_EXPLODECRIK, mp_explodecrik},
    {MODE_RIDGE, mp_ridge},
    {MODE_ADDAREA, mp_addarea},
    {MODE_DELAREA, mp_delarea},
    {MODE_ADDDRAIN, mp_adddrain},
    {MODE_ERASEPNT, mp_erasepnt},
    {MODE_AUTOAREA, mp_autoarea},
    {MODE_ADDPNT, mp_addpnt},
    {MODE_MOVEROOF, mp_moveroof},
    {MODE_MOVEAREA, mp_movearea},
    {MODE_WACRICKET, mp_wacricket},
    {MODE_EAAREA, mp_eaarea},
    {MODE_EXTENDAREA, mp_extendarea},
    {MODE_MANUALAREA, mp_manualarea},
    {MODE_DUALAREA, mp_dualarea},
    {MODE_COPYAREA, mp_copyarea},
    {32, nullptr},
    {MODE_SPLITROOF, mp_splitroof},
    {MODE_MIRRORROOF, mp_mirrorroof},
    {MODE_POLYAREA, mp_polyarea},
    {MODE_ADDCRIK, mp_addcrik},
    {MODE_ADDDIMEN, mp_adddimen},
    {MODE_DELDIMEN, mp_deldimen},
    {MODE_CHNGDIMEN, mp_chngdimen},
    {MODE_ADDROOF, mp_addroof},
    {MODE_STRETCH, mp_stretch},
    {MODE_ACFULLSNUB, mp_acfullsnub},
    {MODE_ACLONGSNUB, mp_aclongsnub},
    {MODE_ACWIDESNUB, mp_acwidesnub},
    {MODE_ACQTRSNUB, mp_acqtrsnub},
    {MODE_ADDNOTE, mp_addnote},
    {MODE_DELNOTE, mp_delnote},
    {MODE_CHNGNOTE, mp_chngnote},
    {MODE_MOVECRIK, mp_movecrik},
    {MODE_COPYCRIK, mp_copycrik},
    {MODE_MIRRORCRIK, mp_mirrorcrik},
    {MODE_ADDHELPLINE, mp_addhelpline},
    {MODE_MEASUREDIST, mp_measuredist},
    {MODE_DELHELPLINE, mp_delhelpline},
    {MODE_ADDBORDER, mp_addborder},
    {MODE_DELBORDER, mp_delborder},
    {MODE_PABORDER, mp_paborder},
    {MODE_MOVEBORDER, mp_moveborder},
    {MODE_MOVEHEADER, mp_moveheader},
    {MODE_OPENCLOSEAREA, mp_openclosearea},
    {MODE_ROTATEROOF, mp_rotateroof},
    {MODE_ORIENTAREA, mp_orientarea},
    {MODE_CHNGCRIKTYPE, mp_chngcriktype},
    {MODE_MOVEDXF, mp_movedxf},
    {MODE_VOIDSEQUENCE, mp_voidsequence},
    {MODE_MOVEPLAN, mp_moveplan},
    {MODE_SCALEPLAN, mp_scaleplan},
    {MODE_ADDARROW, mp_addarrow},
    {MODE_DELARROW, mp_delarrow},
    {MODE_HELPGRIDPROPS, mp_helpgridprops},
    {MODE_WORKINGANGLE, mp_workingangle},
    {MODE_EDGEPROPS, mp_edgeprops},
    {MODE_INSPECTEDGEPROPS, mp_inspectedgeprops},
};

// The table is indexed by mode number: each row must stand at its own.
constexpr bool rows_at_their_numbers()
{
    // Evaluated while compiling, so a misplaced row stops the build instead of starting the wrong
    // command. If the rows for 10 and 11 were swapped, the loop would return false at i = 10.
    for (int i = 0; i < MODE_COUNT; i++)
        if (mode_table[i].mode != i) return false;
    return true;
}
// Catches a row too many or too few, which the position check alone would not report clearly: it
// looks at the first MODE_COUNT rows and would miss extra ones.
static_assert(sizeof mode_table / sizeof mode_table[0] == MODE_COUNT, "one row per mode number");
static_assert(rows_at_their_numbers(), "a mode table row stands at another number");

}  // namespace

// Static storage starts out as nulls, so each mode runs its table procedure until mode_override
// sets another.
static MOUSEPROC overrides[MODE_COUNT];

// Numbers outside 0 to MODE_COUNT - 1 are silently ignored, which keeps the write inside the
// array. The change takes effect at the next lookup, as table_proc reads the array afresh each
// time.
void mode_override(int mode, MOUSEPROC proc)
{
    if (mode >= 0 && mode < MODE_COUNT) overrides[mode] = proc;
}

// An override wins over the table, even for a number whose row is null. Without overrides, 12
// gives mp_zoom, 32 gives null, and so do -1 and MODE_COUNT, so a caller must check the result
// before calling it.
static MOUSEPROC table_proc(int mode)
{
    if (mode < 0 || mode >= MODE_COUNT) return nullptr;
    return overrides[mode] ? overrides[mode] : mode_table[mode].proc;
}
// Stores table_proc in mode_proc_hook during static initialization, before main; that is how code
// outside reaches this static function.
const bool modes_table_hooked = (mode_proc_hook = table_proc, true);
