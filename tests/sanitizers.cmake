# Read by CTest before it runs the tests of the sanitizer build (CD_SANITIZE): every test
# process then checks for leaks at exit and stops at the first report of either sanitizer.
set(ENV{ASAN_OPTIONS} "detect_leaks=1:halt_on_error=1")
# Silent about what it suppressed: tests of the command line read the program's output.
set(ENV{LSAN_OPTIONS} "suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1")
