// Stand-in: the splash screen until it exists.
#pragma once

void show_splash();
