// The project's home window, which Window Adjust stores in the root
// section's shape file, brought back as the view.
#pragma once

// View window = the stored home window after fixaspect, output device =
// screen; the caller redraws.
void load_unzoomwindow();
// View window = the home window of the open root shape file, as stored
// (a corner that cannot be read is left).
void read_homewindow();
