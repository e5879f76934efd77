// The leak checker of sanitized builds would list the exceptions it used (the font libraries'
// caches) when the process ends: on the standard error of the command line, which is its
// user's, and with nothing to act on. The sanitizer reads its options before any library of
// the process is loaded, so the executable itself gives them. Without a sanitizer nothing
// calls this.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
