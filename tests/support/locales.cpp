#include "tests/support/locales.h"

#include <cstdlib>
#include <string>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "tests/support/testenv.h"

locale_t test_foreign_locale()
{
    const char *names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"};
    for (const char *n : names)
        if (locale_t l = newlocale(LC_ALL_MASK, n, (locale_t)0)) return l;
    // build one beside the test when the system has none compiled
    locale_t made = (locale_t)0;
    std::string dir = test_tempdir("locale");
    std::string cmd = "localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) {
        setenv("LOCPATH", dir.c_str(), 1);
#ifdef __SANITIZE_ADDRESS__
        __lsan_disable();  // the C library keeps its parsed LOCPATH for good
#endif
        made = newlocale(LC_ALL_MASK, "de_DE.UTF-8", (locale_t)0);
#ifdef __SANITIZE_ADDRESS__
        __lsan_enable();
#endif
        unsetenv("LOCPATH");
    }
    return made;
}
