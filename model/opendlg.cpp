#include "model/opendlg.h"

double import_scale = 1.0;
