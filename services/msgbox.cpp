/*
 * Shows a message unless the hook keeps it back, then answers IDOK without a box.
 */
#include "services/msgbox.h"

#include "platform/messagebox.h"

int (*error_box_hold)(const char *text) = nullptr;

int error_box(const char *text)
{
    if (error_box_hold && error_box_hold(text)) return IDOK;
    return pl_message_box(nullptr, text, "Planora", MB_OK | MB_TASKMODAL);
}
