// Stand-in: the test of the project root among the section records, until
// the section services of the roof properties exist.
#pragma once
#include "model/records.h"

// 0 when the record is the project root "PROJECT" (case ignored), else 1.
int sect_notproject(const SECREC *rec);
