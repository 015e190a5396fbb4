// The project's home window, which Window Adjust stores in the root
// section's shape file, brought back as the view.
#pragma once

// View window = the stored home window after fixaspect, output device =
// screen; the caller redraws.
void load_unzoomwindow();
