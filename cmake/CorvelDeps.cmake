# Third-party libraries, all from Debian's packages (scripts/install-deps).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(glm CONFIG QUIET)
if(TARGET glm::glm)
  set(CORVEL_GLM glm::glm)
else()
  set(CORVEL_GLM "")
endif()
