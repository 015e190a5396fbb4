// Stand-in: the toolbar's settings section until the toolbar exists; the
// keys are kept as read.
#pragma once

void toolbar_readsettings();
void toolbar_writesettings();
