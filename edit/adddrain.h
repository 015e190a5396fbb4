// Point items and drains placed in the current section (mode 20): the
// symbol follows the mouse, a click, typed offsets or the section's centre
// places it; one undo step per placement.
#pragma once
#include <cstdint>

#include "estimate/setuptables.h"
#include "model/geometry.h"
#include "platform/types.h"

struct ADDDRAINREC {
    int polar;        // input mode: 0 offsets, 1 length and angle (key M)
    pnt itemref;      // first outline point, then the item placed last
    pnt pos;          // where the symbol is drawn and the item goes
    int16_t type;     // the sub-kind; 0 places drains
    int16_t drawtype; // the type drawn and stored (a drain is a New Drain)
    ITEMDEF def;      // name upper-cased for the prompt
    int shown;        // 1 while the rubber symbol is on the screen
};

int mp_adddrain(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Stores the item (sub-kind 0: a drain in list 1) at the state's position;
// 1 stored, 0 refused or failed with nothing written.
int adddrain_store(HWND hwnd, ADDDRAINREC *st);
