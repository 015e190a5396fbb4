// The end of a cricket command's undo step over the section's shape file:
// the snapshot after the change, the section's name, and the record added
// (or its snapshots dropped when the second copy failed).
#pragma once
#include <cstdio>
#include <vector>

#include "model/section.h"
#include "model/undo.h"

// recording: 1 when the snapshot before the change was taken.
template <class R>
void crik_undo_finish(int recording, int kind, R *rec, void (*encode)(const R *, unsigned char *), int size)
{
    if (!recording) return;
    int ok = snap_shpfile(rec->shp.after);
    snprintf(rec->shp.file, sizeof rec->shp.file, "%s", cur_section);
    std::vector<unsigned char> bytes((size_t)size);
    encode(rec, bytes.data());
    if (ok) addto_undo(kind, bytes.data(), size);
    else delete_undofiles(kind, bytes.data(), size);
}
