// Undo and redo of the changes inside one section: drains, items, low and
// high areas, crickets, outline points and edge properties. Each restores
// the section's shape file from its snapshot, repairs the selection and
// the marks and draws the change at once. Each takes the encoded record
// and its length (a shorter record restores nothing); undo 1 goes back, 0
// forward. Called by apply_undo only.
#pragma once

void undoredo_eraseobj(const unsigned char *rec, int len, int undo);
void undoredo_addarea(const unsigned char *rec, int len, int undo);
void undoredo_addcrik(const unsigned char *rec, int len, int undo);
void undoredo_manualarea(const unsigned char *rec, int len, int undo);
void undoredo_openclosearea(const unsigned char *rec, int len, int undo);
void undoredo_orientarea(const unsigned char *rec, int len, int undo);
void undoredo_lowall(const unsigned char *rec, int len, int undo);
void undoredo_additem(const unsigned char *rec, int len, int undo);
void undoredo_fullseq(const unsigned char *rec, int len, int undo);
void undoredo_moveitem(const unsigned char *rec, int len, int undo);
void undoredo_movecrik(const unsigned char *rec, int len, int undo);
void undoredo_autoarea(const unsigned char *rec, int len, int undo);
void undoredo_criktype(const unsigned char *rec, int len, int undo);
void undoredo_ridge(const unsigned char *rec, int len, int undo);
void undoredo_explodecrik(const unsigned char *rec, int len, int undo);
void undoredo_wacrik(const unsigned char *rec, int len, int undo);
void undoredo_copycrik(const unsigned char *rec, int len, int undo);
void undoredo_eaarea(const unsigned char *rec, int len, int undo);
void undoredo_copyitem(const unsigned char *rec, int len, int undo);
void undoredo_dualarea(const unsigned char *rec, int len, int undo);
void undoredo_erasepnt(const unsigned char *rec, int len, int undo);
void undoredo_adjust(const unsigned char *rec, int len, int undo);
void undoredo_addpnt(const unsigned char *rec, int len, int undo);
void undoredo_expandareas(const unsigned char *rec, int len, int undo);
void undoredo_multwacrik(const unsigned char *rec, int len, int undo);
void undoredo_edgeprops(const unsigned char *rec, int len, int undo);
