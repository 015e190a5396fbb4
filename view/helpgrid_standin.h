// Stand-in: the help-grid keys until the help grid exists.
#pragma once

extern double helpgrid_width, helpgrid_length, helpgrid_angle;
extern int helpgrid_visible;

// Read the four keys with their defaults / write them back.
void readin_helpgrid();
void writeout_helpgrid();
