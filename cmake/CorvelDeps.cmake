# Third-party libraries, all from Debian's packages (scripts/install-deps).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(glm CONFIG QUIET)
if(TARGET glm::glm)
  set(CORVEL_GLM glm::glm)
else()
  set(CORVEL_GLM "")
endif()
# TinyXML (STL build; Debian's header defines TIXML_USE_STL itself).
if(NOT TARGET PkgConfig::TINYXML)
  pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
endif()
# Lua 5.1: the game's scripts.
if(NOT TARGET PkgConfig::LUA)
  pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1)
endif()
# PhysicsFS 3.0: PHYSFS_LIBRARY and PHYSFS_INCLUDE_DIR.
find_package(PhysFS REQUIRED)
# DevIL 1.7.8: IL and ILU only (DevIL::IL, DevIL::ILU); ILUT is never linked.
if(NOT TARGET DevIL::IL)
  find_package(DevIL REQUIRED)
endif()
find_package(SDL2 REQUIRED)
# FreeType: glyphs of the fonts.
find_package(Freetype REQUIRED)
# Ogg and Theora (legacy decoding calls); the encoder makes the test videos.
if(NOT TARGET PkgConfig::OGG)
  pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
endif()
if(NOT TARGET PkgConfig::THEORA)
  pkg_check_modules(THEORA REQUIRED IMPORTED_TARGET theora)
endif()
if(NOT TARGET PkgConfig::THEORAENC)
  pkg_check_modules(THEORAENC REQUIRED IMPORTED_TARGET theoraenc)
endif()
# OpenAL Soft (OpenAL::OpenAL) and Ogg Vorbis decoding; the encoder makes the sample sounds.
find_package(OpenAL REQUIRED)
if(NOT TARGET PkgConfig::VORBISFILE)
  pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
endif()
if(NOT TARGET PkgConfig::VORBISENC)
  pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
endif()
