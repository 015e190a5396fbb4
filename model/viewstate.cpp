#include "model/viewstate.h"

double view_xmax = 0.0, view_ymax = 0.0, view_xmin = 0.0, view_ymin = 0.0;

namespace {
int fullredraw = 0;
}  // namespace

void set_fullredraw(int flag) { fullredraw = flag; }
int get_fullredraw() { return fullredraw; }
