// Cricket kinds: their letters, names, stored codes and points, the limit
// on crickets in a section and the repeat rule of Add Cricket.
#pragma once
#include "platform/types.h"

// The most objects list 4 of a section may hold (the list limit).
enum { CRIK_MAXIMUM = 250 };
// Offset of the Tandem pre-cut codes from the plain ones.
enum { CRIK_TANDEM_OFFSET = 50 };

// "Full", "Long" ... for a kind letter; "Unknown Cricket Type" otherwise.
const char *crik_kindname(char kind);
// Stored code of a kind (Corner as Quarter), Tandem variant with tandem 1;
// 0 for V and letters without a code of their own.
int crik_code(char kind, int tandem);
// Points of one stored object of the kind; 0 for an unknown letter.
int crik_objpoints(char kind);
// Kind letter of an Add Cricket sub-number 0-7 ('F' outside), and back
// (any letter without a sub-number gives 0).
char crik_subkind(int sub);
int crik_kindsub(char kind);

// 1 when storing (explode 0) or exploding into (explode 1) crickets of
// kind would pass the section's maximum, after the message; 0 when they fit.
int crik_maxreached(char kind, int explode);

// Start check of the commands that work on a stored cricket: 1 with a
// current section that has crickets; else 0 after the message, the mode
// ended.
int crik_start_needcrickets(HWND hwnd, void *state);
// The start of a command on the current cricket that keeps no state record:
// *running is set first, as a failing check ends the mode through
// WM_ENDMODE. 1 when a cricket is current and the command acts now; 0 when
// the mode was refused or the pick of a cricket began.
int crik_start_oncurrent(HWND hwnd, const char *proc, int button, int *running);

struct ADDCRIKREC;
// 1 when Add Cricket starts again for the next cricket, 0 when it ends.
int addcrik_repeat(const ADDCRIKREC *state);
