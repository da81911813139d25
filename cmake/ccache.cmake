# Compiler outputs cached outside the checkout with ccache, when it is installed (the build is the
# same without it). The cache is keyed by each compilation's inputs; paths below the checkout are
# hashed relative to it and the build folder is left out of the key, so a clone in another folder,
# any preset and any -j share it. Its place: ZORVAN_CACHE_DIR, else XDG_CACHE_HOME/zorvan, else
# ~/.cache/zorvan (folder ccache). -DZORVAN_CCACHE=OFF builds without it.
option(ZORVAN_CCACHE "Cache compiler outputs with ccache when it is installed" ON)
if(NOT ZORVAN_CCACHE OR CMAKE_CXX_COMPILER_LAUNCHER OR CMAKE_C_COMPILER_LAUNCHER)
  return()
endif()
find_program(ZORVAN_CCACHE_PROGRAM ccache)
if(NOT ZORVAN_CCACHE_PROGRAM)
  return()
endif()
if(DEFINED ENV{ZORVAN_CACHE_DIR} AND NOT "$ENV{ZORVAN_CACHE_DIR}" STREQUAL "")
  set(_zorvan_cache "$ENV{ZORVAN_CACHE_DIR}")
elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(_zorvan_cache "$ENV{XDG_CACHE_HOME}/zorvan")
else()
  set(_zorvan_cache "$ENV{HOME}/.cache/zorvan")
endif()
set(ZORVAN_CCACHE_DIR "${_zorvan_cache}/ccache" CACHE PATH "ccache's folder for this project")
# Settings travel with each compile (not in the environment of whoever runs the build): the cache
# folder, the checkout as the base of relative paths, no working folder in the key (debug info
# keeps relative paths then), and a size that holds every preset's objects.
set(_zorvan_launcher
    "${CMAKE_COMMAND}" -E env "CCACHE_DIR=${ZORVAN_CCACHE_DIR}" "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
    CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=5G "${ZORVAN_CCACHE_PROGRAM}")
set(CMAKE_C_COMPILER_LAUNCHER ${_zorvan_launcher})
set(CMAKE_CXX_COMPILER_LAUNCHER ${_zorvan_launcher})
message(STATUS "ccache: ${ZORVAN_CCACHE_DIR}")
