// The guards of the commands that work on the project or on its current
// section, which the view's inspecting and picking commands share with the
// editing commands.
#pragma once

// 1 when a project is open; 0 after "No Project is Currently Open.".
int need_project();
// 1 when a real section is current (a lone section is made current by
// itself); 0 after "Select a Roof Section First.".
int need_current_section();
