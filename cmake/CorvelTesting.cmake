find_package(GTest REQUIRED)
include(GoogleTest)

# Tests of threaded code also run under ThreadSanitizer (label "threads").
add_custom_target(threads_tests)

# corvel_test(name SOURCES... LIBS... [LABELS...] [DISPLAY] [SERIAL])
# DISPLAY marks tests that need an X display (scripts/test runs ctest under Xvfb).
# SERIAL runs them with no other test beside them (a screen read-back must not
# see other tests' windows over its own).
function(corvel_test name)
  cmake_parse_arguments(A "DISPLAY;SERIAL" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  corvel_warnings(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(labels ${A_LABELS})
  if(A_DISPLAY)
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
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "/usr/bin/env;CORVEL_SOURCE_DIR=${CMAKE_SOURCE_DIR};CORVEL_BINARY_DIR=${CMAKE_BINARY_DIR};ALSOFT_DRIVERS=null;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  set(props TIMEOUT 300)
  if(A_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  if(labels)
    list(APPEND props LABELS "${labels}")
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES ${props}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60)
  # The same binary run whole, every test in one process, so that no test
  # relies on a process of its own (state an earlier test left).  Labelled
  # "whole" and left out of scripts/test, which runs each test alone:
  # `ctest --test-dir build/asan -L whole` runs them.
  add_test(NAME ${name}.whole COMMAND ${name})
  set(whole_props WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests LABELS whole TIMEOUT 1800)
  if(A_SERIAL)
    list(APPEND whole_props RUN_SERIAL TRUE)
  endif()
  set_tests_properties(${name}.whole PROPERTIES ${whole_props})
endfunction()
