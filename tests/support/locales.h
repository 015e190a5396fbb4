// A user locale other than English for tests that must not depend on it.
#pragma once
#include <locale.h>

// A German (or other decimal-comma) locale: an installed one, else one
// compiled beside the test with localedef. (locale_t)0 when neither can be
// had. The caller frees it with freelocale.
locale_t test_foreign_locale();
