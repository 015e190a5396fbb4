#include "model/multisect.h"

char multisect_list[MULTISECT_MAX][21];
int multisect_count = 0;
