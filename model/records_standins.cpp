#include "model/records_standins.h"

#include <cctype>
#include <cstring>




// Letter schemes are not built yet: nothing opens.
int l_opn(const char *, int) { return -1; }
void l_cls() {}
