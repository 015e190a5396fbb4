/*
 * Logs the call and reports success without reading or closing the file.
 */
#include "output/printtext_standin.h"

#include "shell/standin_log.h"

int print_textfile(FILE *)
{
    standin_called("print_textfile");
    return 1;
}
