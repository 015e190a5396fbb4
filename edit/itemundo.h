// The undo steps of the commands that change one section's shape file
// (items, areas, crickets): the record's after-snapshot and its hand-over.
#pragma once
#include <cstdio>
#include <memory>

#include "model/section.h"
#include "model/undo.h"

// Completes a record whose before-snapshot was taken (recording 1): the
// section's name, the after-snapshot and addto_undo(kind), or, when that
// snapshot fails, the snapshots dropped. Nothing when recording is 0.
template <class R>
void record_shapestep(int kind, R *u, int size, int recording, void (*encode)(const R *, unsigned char *))
{
    if (!recording) return;
    snprintf(u->shp.file, sizeof u->shp.file, "%s", cur_section);
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size]);
    int after = snap_shpfile(u->shp.after);
    encode(u, bytes.get());
    if (after)
        addto_undo(kind, bytes.get(), size);
    else
        delete_undofiles(kind, bytes.get(), size);
}

// Kind 9, an item, drain or area item added.
inline void record_additem(UNDO_OBJ *u, int recording)
{
    record_shapestep(9, u, UNDO_OBJ_SIZE, recording, undo_obj_encode);
}
