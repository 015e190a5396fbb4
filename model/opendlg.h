// The open dialog shared by the project commands and the imports.
#pragma once

// Scale factor of the import under way, set when the open dialog ends with OK.
extern double import_scale;
