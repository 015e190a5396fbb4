// Printers as the rest of platform/ sees them. Includes Qt; only
// platform/*.cpp include this.
#pragma once
#include <QPrinter>
#include "platform/printer.h"

// A printer object for a listed printer with the options and the page set-up
// chosen for it; null when it does not exist. The caller deletes it.
QPrinter *pl_make_qprinter(const char *name, const PL_PRINTOPTIONS *opt, const char *docname);
