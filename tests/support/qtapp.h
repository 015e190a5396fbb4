// Makes sure the toolkit's application object exists, for tests that draw
// or measure text without starting the program.
#pragma once

void ensure_gui_app();
// The application object and the program's palette brushes and pens and
// interface fonts, made once for the whole test program.
void ensure_drawing_objects();
// Driver mode for tests of dialogs: message boxes answered and logged, the
// logs of boxes and dialogs emptied.
void start_dialog_driver();
