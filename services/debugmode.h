// Debug mode: extra messages shown only while it is on.
#pragma once

extern int debug_mode;  // each run starts outside it
// Ctrl+D: asks, then switches debug mode.
void debugmode_cmd();
// In debug mode only: shows title and text in "DebugModeDlg".
void debug_message(const char *title, const char *text);
