# Sourced by the scripts that run the sanitizer build: any finding fails its run. The leak suppressions
# cover only libraries outside our code (see the file). This runtime's own tracking of libraries' dynamic
# thread-local blocks reads stale ranges once a library stays loaded and crashes the leak check; without
# it, those blocks are still scanned through the threads' block tables.
export ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
