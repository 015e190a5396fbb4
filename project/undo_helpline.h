// Undo and redo of an added or deleted help line: the list in memory comes
// back from its snapshot (the file follows at the next save) and the line
// is drawn or blanked at once. Called by apply_undo only.
#pragma once

void undoredo_helpline(const unsigned char *rec, int len, int undo);
