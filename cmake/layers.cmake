# The layers of the code and the folders each may include.
#
# A library does not see the source tree: it compiles against its own include root in the build
# folder (build/<preset>/layers/<layer>/), a tree of links to just the folders its layer may use.
# An include from any other folder then fails to compile ("No such file or directory"), and a
# library may link only libraries whose folders its layer sees (checked when configuring).
# tests/layers/ proves both with programs that must not compile.
set(ZORVAN_LAYER_platform platform)
set(ZORVAN_LAYER_tasks tasks platform)
set(ZORVAN_LAYER_tools tools tasks platform)
set(ZORVAN_LAYER_solver core/solver)
# The ad layer is two floors: the interface the core and the screens call (ads/api) sits below
# the core and sees only the platform; the concrete service (ads/service) sits above the screens'
# layer, which never sees it: it reads the consent answer and the remote switch of core/prefs.
set(ZORVAN_LAYER_ads_api ads/api platform)
set(ZORVAN_LAYER_core core ads/api tasks tools platform)
set(ZORVAN_LAYER_ui ui core ads/api tasks tools platform)
set(ZORVAN_LAYER_ads_service ads/service ads/api core tasks tools platform)
# The composition root (apps/composition): registers every layer's components and connects the
# core to the screens; the executables, the benchmarks and the game's tests link it.
set(ZORVAN_LAYER_composition apps/composition ads ui core tasks tools platform)
set(ZORVAN_LAYER_apps apps ads ui core tasks tools platform)
set(ZORVAN_LAYER_bench bench apps/composition ads ui core tasks tools platform)

# zorvan_layer_root(<layer> <out-var>): makes the layer's include root and names it in out-var.
# Links to folders that do not exist yet are made too; they work once the folder appears.
function(zorvan_layer_root layer out)
  if(NOT DEFINED ZORVAN_LAYER_${layer})
    message(FATAL_ERROR "zorvan: unknown layer '${layer}'")
  endif()
  set(root "${CMAKE_BINARY_DIR}/layers/${layer}")
  # When the layer's folders have changed since the last configure, its old links go first (the
  # links only: never what they lead to), so a folder now split in two is not still seen whole.
  set(stamp "${CMAKE_BINARY_DIR}/layers/${layer}.folders")
  if(EXISTS "${stamp}")
    file(READ "${stamp}" before)
  else()
    set(before "")
  endif()
  if(NOT before STREQUAL "${ZORVAN_LAYER_${layer}}")
    if(IS_DIRECTORY "${root}")
      file(GLOB_RECURSE old LIST_DIRECTORIES true "${root}/*")
      foreach(entry IN LISTS old)
        if(IS_SYMLINK "${entry}")
          file(REMOVE "${entry}")
        endif()
      endforeach()
      file(REMOVE_RECURSE "${root}")
    endif()
    file(WRITE "${stamp}" "${ZORVAN_LAYER_${layer}}")
  endif()
  foreach(folder IN LISTS ZORVAN_LAYER_${layer})
    set(link "${root}/${folder}")
    get_filename_component(parent "${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT IS_SYMLINK "${link}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${link}" SYMBOLIC)
    endif()
  endforeach()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# True in out-var when every folder of layer `used` lies inside a folder that layer `user` sees.
function(zorvan_layer_sees user used out)
  foreach(folder IN LISTS ZORVAN_LAYER_${used})
    set(seen FALSE)
    foreach(mine IN LISTS ZORVAN_LAYER_${user})
      if(folder STREQUAL mine OR folder MATCHES "^${mine}/")
        set(seen TRUE)
      endif()
    endforeach()
    if(NOT seen)
      set(${out} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# zorvan_use_layer(<target> <layer> [libraries...]): compiles `target` against the layer's
# include root and links the libraries, refusing any library of a layer it may not use.
function(zorvan_use_layer target layer)
  zorvan_layer_root(${layer} root)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  elseif(type MATCHES "LIBRARY")
    set(scope PUBLIC)
  else()
    set(scope PRIVATE)
  endif()
  set_property(TARGET ${target} PROPERTY ZORVAN_LAYER ${layer})
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib})
      get_target_property(used ${lib} ZORVAN_LAYER)
      if(used)
        zorvan_layer_sees(${layer} ${used} ok)
        if(NOT ok)
          message(FATAL_ERROR
            "zorvan: ${target} (layer ${layer}) may not link ${lib} (layer ${used})")
        endif()
      endif()
    endif()
  endforeach()
  target_include_directories(${target} ${scope} "${root}")
  target_link_libraries(${target} ${scope} ${ARGN})
endfunction()

# zorvan_library(<name> <layer> DIRS <folders...> [EXCLUDE <regex>] [LINKS <libraries...>]):
# every .cpp below the folders becomes part of the library. A library without sources yet is an
# interface library, so that others can link it already.
function(zorvan_library name layer)
  cmake_parse_arguments(arg "" "EXCLUDE" "DIRS;LINKS" ${ARGN})
  set(srcs)
  foreach(dir IN LISTS arg_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND srcs ${found})
  endforeach()
  if(arg_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PRIVATE zorvan_warnings)
  else()
    add_library(${name} INTERFACE)
  endif()
  zorvan_use_layer(${name} ${layer} ${arg_LINKS})
endfunction()
