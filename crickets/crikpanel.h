// The panel width that rounds default cricket widths: the width of the
// cricket letter scheme named in the current section's roof properties.
#pragma once
#include "model/records.h"

// Names of the section and its scheme, for the caller's message.
struct CRIKSCHEME {
    char section[SEC_NAMELEN + 1];
    char scheme[256];
};
// Panel width in feet, halved with the section's half-panel option: 1 with
// *panelsize set; 0 (nothing set) when the section's records cannot be
// read or the scheme cannot be opened or its header read.
int crik_panelsize(double *panelsize, CRIKSCHEME *names);
