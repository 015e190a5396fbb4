// Undo and redo of Erase All and of the steps that change many sections at
// once: Move and Rotate Section and Stretch. Each takes the encoded record
// and its length (a shorter record restores nothing); undo 1 goes back, 0
// forward. Called by apply_undo only.
#pragma once

void undoredo_eraseall(const unsigned char *rec, int len, int undo);
void undoredo_moveroof(const unsigned char *rec, int len, int undo);
void undoredo_stretch(const unsigned char *rec, int len, int undo);
