// Start-up stand-in until the main window exists.
#include "shell/msgbox.h"

int plnr_main(int, char **)
{
    return 0;
}
