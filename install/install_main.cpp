// The installer: runs its wizard from the medium it lives on.
#include "install/wizard.h"

int main(int argc, char **argv) { return install_main(argc, argv, nullptr); }
