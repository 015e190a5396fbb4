/*
 * Defines the replaceable command handler pointer, which is null at program start.
 */
#include "services/cmdids.h"

void (*do_command_hook)(HWND hwnd, WPARAM wp, LPARAM lp) = nullptr;
