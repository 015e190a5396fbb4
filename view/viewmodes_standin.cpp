#include "view/viewmodes_standin.h"

#include "shell/modes_standin.h"

MP_STANDIN(mp_inspect)
MP_STANDIN(mp_addnote)
MP_STANDIN(mp_delnote)
MP_STANDIN(mp_chngnote)
MP_STANDIN(mp_addarrow)
MP_STANDIN(mp_delarrow)
MP_STANDIN(mp_inspectedgeprops)
