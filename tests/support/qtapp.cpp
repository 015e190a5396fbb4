#include "tests/support/qtapp.h"

#include "platform/gdi.h"

void ensure_gui_app() { pl_ensure_app(); }
