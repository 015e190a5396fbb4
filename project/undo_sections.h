// Undo and redo of changes to the section list: rename, add, retype, erase,
// split and add several sections. Each takes the encoded record and its
// length; undo 1 goes back, 0 forward. Called by apply_undo only.
#pragma once

void undoredo_rename(const unsigned char *rec, int len, int undo);
void undoredo_addroof(const unsigned char *rec, int len, int undo);
void undoredo_sectype(const unsigned char *rec, int len, int undo);
void undoredo_eraseroof(const unsigned char *rec, int len, int undo);
void undoredo_splitroof(const unsigned char *rec, int len, int undo);
void undoredo_addroofs(const unsigned char *rec, int len, int undo);
// Before kind 36 is undone: the shape file of each section its step made
// snapshotted and named in the record, for Redo. 1, or 0 after a message
// when a snapshot could not be taken (those taken are dropped).
int addroofs_keep_made(unsigned char *rec, int len);
