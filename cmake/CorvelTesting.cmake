find_package(GTest REQUIRED)
include(GoogleTest)

# The repository's root, also for projects that include this file from
# elsewhere (the test runner's fixtures in tests/runner).
get_filename_component(corvel_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# Test code is compiled for build speed rather than run speed: the libraries
# under test keep the build type's optimisation, the tests themselves (mostly
# GoogleTest and GoogleMock templates) compile about twice as fast this way.
# Sanitizers stay on for both.  Empty keeps the build type's flags.
if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
  set(corvel_test_flags_default "-O0;-g1")
else()
  set(corvel_test_flags_default "")
endif()
set(CORVEL_TEST_COMPILE_OPTIONS "${corvel_test_flags_default}" CACHE STRING
  "Compile options for the test sources, after the build type's")

# corvel_unfuzzed(target): test code is never fuzzed, so it goes without the
# libFuzzer coverage that CORVEL_FUZZ gives the libraries: a callback at every
# comparison made its build a quarter slower, and its screen-watching loops too.
function(corvel_unfuzzed target)
  if(CORVEL_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
endfunction()

# corvel_test_code(target): the test sources' compile options.
function(corvel_test_code target)
  if(CORVEL_TEST_COMPILE_OPTIONS)
    target_compile_options(${target} PRIVATE ${CORVEL_TEST_COMPILE_OPTIONS})
  endif()
  corvel_unfuzzed(${target})
endfunction()

# GoogleTest and GoogleMock, and the libraries' common headers, parsed once
# for every test: each test source spends about a quarter of its compile time
# on GoogleTest alone otherwise.
option(CORVEL_TEST_PCH "Share one precompiled header of GoogleTest and the common headers among the tests" ON)
if(CORVEL_TEST_PCH)
  # A program of its own, so that the header is compiled as the test
  # programs are (position-independent executable code, not a library's, and
  # with their warnings: gcc passes over a header made without -Wpedantic).
  file(WRITE ${CMAKE_BINARY_DIR}/corvel_test_pch.cpp "int main() { return 0; }\n")
  add_executable(corvel_test_pch ${CMAKE_BINARY_DIR}/corvel_test_pch.cpp)
  target_link_libraries(corvel_test_pch PUBLIC GTest::gtest GTest::gmock)
  corvel_warnings(corvel_test_pch)
  corvel_test_code(corvel_test_pch)
  target_precompile_headers(corvel_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${corvel_common_headers})
endif()

# The order a unit test binary's whole run takes its cases in: GoogleTest's
# shuffle from this seed, the same on every machine and every run, and not
# the order they are written in, so that a case that passes only after
# another (or fails only before it) fails there, and the runner names it.
# Run whole by hand in the same order: `BINARY --gtest_shuffle
# --gtest_random_seed=<this>`.
set(corvel_test_order_seed 1009)

# Tests of threaded code also run under ThreadSanitizer (label "threads").
add_custom_target(threads_tests)

# corvel_test(name SOURCES... LIBS... [LABELS...] [DISPLAY] [OWN_SCREEN] [GAME_RUN] [TIMEOUT seconds])
# DISPLAY marks tests that need an X display (scripts/test runs ctest under Xvfb).
# OWN_SCREEN runs them on an X server of their own (tests/own_screen), since a
# screen read-back must not see other tests' windows over its own; they can then
# run beside other tests.  GAME_RUN marks tests that run the game program: a
# game takes a core or more even at the display's refresh rate, and its
# tests' clicks and fades are timed, so only as many such tests run at once
# as the "game_run" resource has slots (scripts/ctest-runner gives ctest the
# resource file), beside the short tests, and they start first.  TIMEOUT
# takes the place of each case's time-out (1200 s for a program case, 300 s
# for another).
#
# Every test case is a ctest entry of its own, labelled "of_<name>" (the only
# label a discovered case can carry: test discovery splits a list), which
# writes its report to test-results/cases/<name>/<Suite.Case>.xml, and the
# binary run whole, every case in one process, is one more, labelled "whole"
# and with the binary's labels; a unit test binary's whole run takes its
# cases in the shuffled order of corvel_test_order_seed.  scripts/test (through scripts/ctest-runner)
# runs a unit test binary whole: that shows that no test relies on a process
# of its own, and spares a process start per case, which under the
# sanitizers costs more than most tests; for one that fails, it runs its
# cases one by one (`ctest -L '^of_<name>$'`) to name the failures.  It runs
# a GAME_RUN binary case by case instead, each case in a process of its own
# in the first run and in its one retry alike, so that a retry repeats the
# run that failed; the case's report tells a failed check (retried) from a
# process that failed at its exit (not retried).
function(corvel_test name)
  cmake_parse_arguments(A "DISPLAY;OWN_SCREEN;GAME_RUN" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  corvel_warnings(${name})
  corvel_test_code(${name})
  if(CORVEL_TEST_PCH)
    target_precompile_headers(${name} REUSE_FROM corvel_test_pch)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(labels ${A_LABELS})
  if(A_DISPLAY OR A_OWN_SCREEN)
    list(APPEND labels display)
  endif()
  if("threads" IN_LIST labels)
    add_dependencies(threads_tests ${name})
  endif()
  # Tests run through env(1) so that their environment does not depend on how
  # ctest was started (ENVIRONMENT lists do not survive test discovery).
  # intercept_tls_get_addr=0: this toolchain's leak checker takes a dynamic TLS
  # block that happens to start 16 bytes into a page (Mesa's, in GL tests) for an
  # old glibc layout, reads the words before it as a range and crashes in its
  # exit-time scan ("Tracer caught signal 11"), the same way on every retry.
  # LP_NUM_THREADS=1: the software rasteriser draws on one thread of its own
  # rather than one a core; tests run beside each other and fill the cores
  # anyway, and a game at 1920 x 1080 then costs a third of the CPU time, the
  # rest being the threads' hand-offs, for the same frames in the same time.
  set(emulator "/usr/bin/env;CORVEL_SOURCE_DIR=${CMAKE_SOURCE_DIR};CORVEL_BINARY_DIR=${CMAKE_BINARY_DIR};ALSOFT_DRIVERS=null;LP_NUM_THREADS=1;LSAN_OPTIONS=suppressions=${corvel_root}/tests/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  if(A_OWN_SCREEN)
    list(APPEND emulator ${corvel_root}/tests/own_screen)
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${emulator}")
  if(A_GAME_RUN)
    # A program case runs a game for minutes; the longest, started first,
    # take the "game_run" slots while the short tests fill the other cores.
    set(case_props TIMEOUT 1200 LABELS of_${name} COST 1000 RESOURCE_GROUPS game_run:1)
  else()
    set(case_props TIMEOUT 300 LABELS of_${name})
  endif()
  if(A_TIMEOUT)
    list(APPEND case_props TIMEOUT ${A_TIMEOUT})
  endif()
  # Before the cases' own include file: a case is not taken for skipped by
  # its output (cmake/CorvelCaseProperties.cmake).
  get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  if(NOT "${corvel_root}/cmake/CorvelCaseProperties.cmake" IN_LIST includes)
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${corvel_root}/cmake/CorvelCaseProperties.cmake)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    XML_OUTPUT_DIR ${CMAKE_BINARY_DIR}/test-results/cases/${name}
    PROPERTIES ${case_props}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60)
  # Each whole run leaves its cases' results in test-results/, where
  # scripts/test counts them.
  set(whole_args --gtest_output=xml:${CMAKE_BINARY_DIR}/test-results/${name}.xml)
  if(NOT A_GAME_RUN)
    list(APPEND whole_args --gtest_shuffle --gtest_random_seed=${corvel_test_order_seed})
  endif()
  add_test(NAME ${name}.whole COMMAND ${name} ${whole_args})
  set(whole_props WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests TIMEOUT 1800)
  if(A_GAME_RUN)
    # A program binary run whole, by hand (CI runs its cases instead): a
    # few at a time, with the slots of the "game_run" resource.  Its label
    # "program" selects the program tests (`ctest -L '^program$'`, or the
    # runner's run of their cases).
    list(APPEND whole_props COST 1000 RESOURCE_GROUPS game_run:1)
    list(APPEND labels program)
  endif()
  set_tests_properties(${name}.whole PROPERTIES ${whole_props})
  set_property(TEST ${name}.whole PROPERTY LABELS whole ${labels})
endfunction()
