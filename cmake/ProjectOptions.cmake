# Compile settings every target of the project shares.
add_library(vo_options INTERFACE)
target_compile_options(vo_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Wunused
  -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
  $<$<BOOL:${VO_WERROR}>:-Werror>)

if(VO_SANITIZE)
  target_compile_options(vo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(vo_options INTERFACE -fsanitize=address,undefined
                                           -Wl,--export-dynamic-symbol=dlclose)
  target_sources(vo_options INTERFACE ${CMAKE_CURRENT_LIST_DIR}/keep_libraries_loaded.cpp)
endif()

# The fuzz build's sanitizers; a library under test also gets -fsanitize=fuzzer-no-link for coverage.
set(VO_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)

# Adds one GoogleTest executable built from the given sources and registers its tests with CTest.
# Tests that need a display carry the label "gl"; the test script runs them under Xvfb. RUN_SERIAL: its
# tests run with no other test beside them.
function(vo_add_test name)
  cmake_parse_arguments(T "RUN_SERIAL" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock_main vo_options)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES RUN_SERIAL ${T_RUN_SERIAL} LABELS "${T_LABELS}")
endfunction()

# Adds one Google Benchmark executable (main comes from benchmark_main: sources define no main);
# benchmarks are built with the project but never run by the tests.
function(vo_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark_main vo_options)
endfunction()
