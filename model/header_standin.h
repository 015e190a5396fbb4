// Stand-ins for the plotting side's header defaults until it is built: the
// thirteen default records, copying them into a project, and the notes.
#pragma once

// Writes the thirteen default records into the open, empty header file.
// 1, or 0 when a write failed.
int create_defheader();
// Appends every live record of "DEFMULT.H80" (built when missing or empty)
// to the open project header, which stays open. 1, or 0 after a message.
int copy_defheader();
// Copies "HDRNOTE1.TXT" .. "HDRNOTE5.TXT" of the program folder into the
// project folder where they exist. 1, or 0 when a copy failed.
int copy_defhdrnotes();
