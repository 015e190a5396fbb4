// The splash screen shown at start-up when "SPLASH.TXT" in the program
// folder describes one: a picture, up to three lines of text and a time.
#pragma once
#include "platform/dialog.h"
#include "platform/types.h"

enum { SPLASH_LINE = 80, SPLASH_MINTIME = 3000, SPLASH_MAXTIME = 10000 };

struct SPLASHDESC {
    char picture[SPLASH_LINE];  // file name relative to the program folder
    char text[3][SPLASH_LINE];
    int time;      // display time in ms, clamped
    int closable;  // OK and Esc close it, and the time has no upper limit
    int scale;     // the picture always scaled to the frame
};

// Reads a description file: up to seven lines, each cut to 79 characters
// and trimmed. 1, or 0 when the file cannot be opened.
int read_splashdesc(const char *path, SPLASHDESC *out);

// Where a picture of pw x ph pixels is drawn in a frame of fw x fh pixels
// (frame coordinates): its own size and centred when it fits with 10
// pixels to spare on each side and scale is 0, else scaled to fit with
// them, keeping its proportions.
RECT splash_picturerect(int pw, int ph, int fw, int fh, int scale);

// Shows the splash modally when "SPLASH.TXT" exists; 1 when shown, 0 when
// there is no description file.
int show_splash();

intptr_t SplashDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
