// The program's one message box.
#pragma once

// Every error, warning and notice goes through here: a task-modal box
// titled "Planora" with one OK button. Returns the box's result.
int error_box(const char *text);
