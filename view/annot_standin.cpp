/*
 * Both lookups report no record, so walks end before their first step.
 */
#include "view/annot_standin.h"

#include <cstring>

int d_first_rec(int, DIMREC *) { return -1; }
int d_next_rec(int, DIMREC *) { return -1; }
void copy_dimentext(DIMREC *dst, const DIMREC *src) { std::memcpy(dst->text, src->text, sizeof dst->text); }
