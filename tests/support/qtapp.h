// Makes sure the toolkit's application object exists, for tests that draw
// or measure text without starting the program.
#pragma once

void ensure_gui_app();
