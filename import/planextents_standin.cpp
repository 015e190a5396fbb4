/*
 * Tells only whether a plan image is loaded.
 */
#include "import/planextents_standin.h"

#include "import/planimage.h"

int get_planextents(double *, double *, double *, double *) { return plan_image.loaded ? 1 : 0; }
