/*
 * Shows a text in a task-modal box without an owner window.
 */
#include "shell/msgbox.h"

#include "platform/msgbox.h"

int error_box(const char *text)
{
    return pl_message_box(nullptr, text, "Planora", MB_OK | MB_TASKMODAL);
}
