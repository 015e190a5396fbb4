// Stand-in: the recent-project list until project open and close exist.
#pragma once

// Five project paths, entry 0 the most recent; empty entries unused.
extern char recent_projects[5][260];
