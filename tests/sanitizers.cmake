# Read by CTest before it runs the tests of the sanitizer build (CD_SANITIZE): every test
# process then checks for leaks at exit and stops at the first report of either sanitizer.
# intercept_tls_get_addr=0: clang 14's runtime takes a dynamic TLS block (the Firebird
# engine's thread-locals) that happens to start 16 bytes into a page for a pre-2.25 glibc
# block with a header, reads the words before it as that header, and its leak-check tracer
# then crashes at exit ("Tracer caught signal 11") after a test has passed. glibc
# allocates those blocks with malloc, so the leak check still sees them without the hook.
set(ENV{ASAN_OPTIONS} "detect_leaks=1:halt_on_error=1:intercept_tls_get_addr=0")
# Silent about what it suppressed: tests of the command line read the program's output.
set(ENV{LSAN_OPTIONS} "suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1")
