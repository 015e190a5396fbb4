// Stand-in: the world extents of the placed plan image, until placing plan
// images exists.
#pragma once

// 1 while a plan image is loaded, else 0. No placement is kept here, so
// the extents are left as they are.
int get_planextents(double *xmax, double *ymax, double *xmin, double *ymin);
