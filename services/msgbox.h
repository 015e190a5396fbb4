// The program's one message box.
#pragma once

// Every error, warning and notice goes through here: a task-modal box
// titled "Planora" with one OK button. Returns the box's result.
int error_box(const char *text);

// Set by the store while a change runs: given each text before it is
// shown, 1 keeps it back. Null: every text is shown.
extern int (*error_box_hold)(const char *text);
