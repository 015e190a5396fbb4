// The mouse procedure of every mode number; modes 2-9 and 32 have none.
#include "crickets/commands_standin.h"
#include "edit/addroof.h"
#include "edit/commands_standin.h"
#include "import/commands_standin.h"
#include "model/workanglecmd_standin.h"
#include "output/commands_standin.h"
#include "shell/modes.h"
#include "view/picking_standin.h"
#include "view/viewmodes_standin.h"

static const MOUSEPROC mode_table[MODE_COUNT] = {
    mp_idle, mp_anyclick, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    mp_inspect,        // 10
    mp_winadj,         // 11
    mp_zoom,           // 12
    mp_adjust,         // 13
    mp_giselect,       // 14
    mp_selectrefpnt,   // 15
    mp_explodecrik,    // 16
    mp_ridge,          // 17
    mp_addarea,        // 18
    mp_delarea,        // 19
    mp_adddrain,       // 20
    mp_erasepnt,       // 21
    mp_autoarea,       // 22
    mp_addpnt,         // 23
    mp_moveroof,       // 24
    mp_movearea,       // 25
    mp_wacricket,      // 26
    mp_eaarea,         // 27
    mp_extendarea,     // 28
    mp_manualarea,     // 29
    mp_dualarea,       // 30
    mp_copyarea,       // 31
    nullptr,           // 32
    mp_splitroof,      // 33
    mp_mirrorroof,     // 34
    mp_polyarea,       // 35
    mp_addcrik,        // 36
    mp_adddimen,       // 37
    mp_deldimen,       // 38
    mp_chngdimen,      // 39
    mp_addroof,        // 40
    mp_stretch,        // 41
    mp_acfullsnub,     // 42
    mp_aclongsnub,     // 43
    mp_acwidesnub,     // 44
    mp_acqtrsnub,      // 45
    mp_addnote,        // 46
    mp_delnote,        // 47
    mp_chngnote,       // 48
    mp_movecrik,       // 49
    mp_copycrik,       // 50
    mp_mirrorcrik,     // 51
    mp_addhelpline,    // 52
    mp_measuredist,    // 53
    mp_delhelpline,    // 54
    mp_addborder,      // 55
    mp_delborder,      // 56
    mp_paborder,       // 57
    mp_moveborder,     // 58
    mp_moveheader,     // 59
    mp_openclosearea,  // 60
    mp_rotateroof,     // 61
    mp_orientarea,     // 62
    mp_chngcriktype,   // 63
    mp_movedxf,        // 64
    mp_voidsequence,   // 65
    mp_moveplan,       // 66
    mp_scaleplan,      // 67
    mp_addarrow,       // 68
    mp_delarrow,       // 69
    mp_helpgridprops,  // 70
    mp_workingangle,   // 71
    mp_edgeprops,      // 72
    mp_inspectedgeprops,  // 73
};

static MOUSEPROC overrides[MODE_COUNT];

void mode_override(int mode, MOUSEPROC proc)
{
    if (mode >= 0 && mode < MODE_COUNT) overrides[mode] = proc;
}

MOUSEPROC mode_proc(int mode)
{
    if (mode < 0 || mode >= MODE_COUNT) return nullptr;
    return overrides[mode] ? overrides[mode] : mode_table[mode];
}
