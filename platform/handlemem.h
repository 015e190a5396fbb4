// Internal to platform/*.cpp: the memory behind window and menu handles.
//
// A handle is the address of its record, so the layer reads records through
// handles directly. Each record gets a page of its own inside one reserved
// range of addresses, at the page numbered by its serial: a generation number
// that only grows (it wraps after 2^24 records). Destroying a record gives its
// page back, and its serial is not handed out again, so a stale handle never
// names a later window or menu; pl_handle_live tells the live ones.
#pragma once
#include <cstddef>

// Zeroed memory of size bytes (at most a page) at a fresh serial; null when
// none is left.
void *pl_handle_new(size_t size);
// Gives the record's page back; the handle is dead from now on.
void pl_handle_delete(void *rec);
// Whether h is a record made by pl_handle_new and not yet deleted.
bool pl_handle_live(const void *h);
// Records alive now.
size_t pl_handle_count();
