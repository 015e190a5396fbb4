// Sanitizer builds of the test programs: leak checking on, with the
// suppressions of tests/lsan.supp, whatever the environment leaves unsaid.
extern "C" const char *__asan_default_options() { return "detect_leaks=1"; }
extern "C" const char *__lsan_default_options() { return "suppressions=" PLNR_LSAN_SUPP ":print_suppressions=0"; }
