// What the map's window procedure and its painting share.
#pragma once
#include "platform/gdi.h"

// The painted map at the client size; exposure only copies it.
extern HBITMAP worldmap_bitmap;
