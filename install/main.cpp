// The installer's start-up: it names its product from the medium it runs on.
#include <cstdio>

#include "install/product.h"
#include "platform/msgbox.h"
#include "platform/window.h"

int main(int argc, char **argv)
{
    pl_init(argc, argv);
    set_mediadir();
    if (!read_productinfo()) {
        pl_message_box(pl_get_focus(), "ERROR: Product information not found.", "Install", MB_OK);
        return 0;
    }
    std::fprintf(stderr, "install: the installation wizard is not available in this build.\n");
    return 1;
}
