// The installer wizard; not built yet, so it only says so.
#include <cstdio>

int main()
{
    std::fprintf(stderr, "install: the installation wizard is not available in this build.\n");
    return 1;
}
