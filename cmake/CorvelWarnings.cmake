# Warnings for the project's own targets: call corvel_warnings(target).
function(corvel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
    -Wno-unused-parameter)
endfunction()

# A library of the project: corvel_library(name SOURCES... [DEPS libs...] [INCLUDE dir]);
# without sources it is an interface (header-only) library.
# Headers are included as "<folder>/<file>.h" relative to the folder given by INCLUDE
# (internals/ when omitted).
function(corvel_library name)
  cmake_parse_arguments(A "" "INCLUDE" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT A_INCLUDE)
    set(A_INCLUDE ${CMAKE_SOURCE_DIR}/internals)
  endif()
  if(NOT A_SOURCES)
    # Header-only until it has sources of its own.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${A_INCLUDE})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${A_INCLUDE})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  corvel_warnings(${name})
endfunction()

# The library headers that most of the project's sources include, directly or
# through its own headers: parsing them takes about half of a library source's
# compile time (boost's lexical_cast alone a sixth), so the largest libraries
# parse them once, into a precompiled header of their own.
option(CORVEL_PCH "Precompile the common library headers for the largest libraries" ON)
set(corvel_common_headers <algorithm> <fstream> <functional> <map> <memory> <mutex> <string> <vector>
  <boost/lexical_cast.hpp> <boost/intrusive_ptr.hpp> <boost/intrusive/list.hpp> <glm/glm.hpp>
  <glm/gtc/quaternion.hpp>)

# corvel_common_headers(target): precompiles those headers for target's sources.
function(corvel_common_headers target)
  if(CORVEL_PCH)
    target_precompile_headers(${target} PRIVATE ${corvel_common_headers})
  endif()
endfunction()
