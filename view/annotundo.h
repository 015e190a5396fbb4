// Undo and redo of the annotation file: one dimension, note or arrow
// (kind 7) or a whole Auto Dimension run (kind 39). Each takes the encoded
// record and its length; undo 1 goes back, 0 forward. Called by apply_undo
// only.
#pragma once

void undoredo_annot(const unsigned char *rec, int len, int undo);
void undoredo_autodimen(const unsigned char *rec, int len, int undo);
// Every live annotation of a kind (ANNOT_*) of the annotation file in a
// drawing mode, framed as every immediate drawing is.
void draw_allannots(int kind, int mode);
