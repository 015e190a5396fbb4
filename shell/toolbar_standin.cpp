/*
 * Carries the toolbar's settings from toolbar_readsettings to toolbar_writesettings without using
 * them. A write with no read before it stores the start values below.
 */
#include "shell/toolbar_standin.h"

#include "shell/ini.h"

namespace {
const char *const position_keys[8] = {"additem1_pos", "additem2_pos", "dimen_pos", "inspect_pos",
                                      "chngroof_pos", "chngitem_pos", "erase_pos", "border_pos"};
int positions[8] = {0, 1, 2, 3, 4, 5, 6, 7};
char suppress_popup[81] = "00000000";
}  // namespace

void toolbar_readsettings()
{
    // A missing key yields its own index, which gives the order 0 to 7.
    for (int i = 0; i < 8; i++) positions[i] = inisec_getint("TOOLBAR", position_keys[i], i);
    inisec_getstr("TOOLBAR", "suppress_popup", "00000000", sizeof suppress_popup, suppress_popup);
}

void toolbar_writesettings()
{
    for (int i = 0; i < 8; i++) inisec_putint("TOOLBAR", position_keys[i], positions[i]);
    inisec_putstr("TOOLBAR", "suppress_popup", suppress_popup);
}
