/*
 * Answers a DXF snap query with 0 and writes neither point.
 */
#include "import/dxfsnap_standin.h"

int find_dxfsnappoint(const pnt *, const pnt *, pnt *, pnt *, int) { return 0; }
