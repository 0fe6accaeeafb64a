# The browser build's libraries: built by web.sh into one prefix (given as
# BROLT_WEB_PREFIX), under the target names the native build uses.
set(BROLT_WEB_PREFIX "" CACHE PATH "The prefix web.sh built the libraries into")
include_directories(SYSTEM ${BROLT_WEB_PREFIX}/include)

find_package(ZLIB REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(pugixml REQUIRED)

# SDL2 and its companions, static, with FreeType under SDL2_ttf.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${BROLT_WEB_PREFIX}/include/SDL2)
foreach(lib SDL2_ttf SDL2_mixer SDL2_image freetype SDL2)
  set(file ${BROLT_WEB_PREFIX}/lib/lib${lib}.a)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: build the browser libraries with ./web.sh")
  endif()
  target_link_libraries(PkgConfig::SDL2 INTERFACE ${file})
endforeach()

# Not in the browser: HTTP goes through the browser's fetch, hashes through
# our own SHA-256, and the build is single-threaded.
foreach(target CURL::libcurl OpenSSL::Crypto Threads::Threads)
  add_library(${target} INTERFACE IMPORTED)
endforeach()

# Floating-point from_chars / to_chars, which this C++ library lacks.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/FloatCharconv.h>")
