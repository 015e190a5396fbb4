// The snub-nosed cricket commands: Add Full, Long, Wide and Quarter Snub
// Nosed Cricket (modes 42-45).
#pragma once
#include "platform/types.h"

struct SNUB2REC;

int mp_acfullsnub(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_aclongsnub(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_acwidesnub(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_acqtrsnub(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The tip step's set-up: the reference point on p1, the default tip, the
// outline drawn and the mouse moved onto the tip.
void acfullsnub_placetip(HWND hwnd, SNUB2REC *st);
void aclongsnub_placetip(HWND hwnd, SNUB2REC *st);
// Key V: 1 when the command goes on (stored, refused or, Long, the side
// question cancelled), 0 when the width was cancelled.
int acfullsnub_width(HWND hwnd, SNUB2REC *st);
int aclongsnub_width(HWND hwnd, SNUB2REC *st);
// Appends the cricket to list 4 with its undo step (tandem 1: the Tandem
// code); 0 when a point was refused and nothing was written.
int acfullsnub_store(HWND hwnd, SNUB2REC *st, int tandem);
int aclongsnub_store(HWND hwnd, SNUB2REC *st, int tandem);
