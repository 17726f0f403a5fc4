# Read by ctest before the test cases that gtest_discover_tests adds
# (cmake/CorvelTesting.cmake lists it first among a folder's test include
# files).  Test discovery gives every case SKIP_REGULAR_EXPRESSION
# "\[  SKIPPED \]", under which ctest takes a case that printed it for
# skipped whatever its exit status; GoogleTest prints it for every case of a
# suite whose set-up failed, and then fails.  A later value cannot replace
# it (ctest adds each to the last), so the property is left out as the cases
# are added: the exit status holds (a skipped case exits with 0), and the
# case's report tells a skip from a pass.
# ctest reads this in every folder of tests; the command is replaced the
# first time only (replaced again, it would call itself).
if(COMMAND corvel_case_properties)
  return()
endif()
function(corvel_case_properties)
endfunction()

function(set_tests_properties)
  # Each argument passed on as it came, bracket-quoted, so that list values
  # (LABELS "whole;steady") stay one argument.
  set(call "_set_tests_properties(")
  set(skip FALSE)
  math(EXPR last "${ARGC} - 1")
  foreach(i RANGE ${last})
    if(skip)
      set(skip FALSE)
    elseif(ARGV${i} STREQUAL "SKIP_REGULAR_EXPRESSION")
      set(skip TRUE)
    else()
      string(APPEND call " [==[${ARGV${i}}]==]")
    endif()
  endforeach()
  cmake_language(EVAL CODE "${call})")
endfunction()
