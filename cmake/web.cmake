# The browser build (preset web, Debian's emscripten): what the desktop build takes from Debian's
# packages comes here from
#   - the header-only libraries of Debian's -dev packages (nlohmann-json3-dev, libfmt-dev in its
#     header-only form), through an include folder of links to just those headers;
#   - SDL2, SDL2_ttf (with freetype) and SDL2_image built from Debian's source packages by
#     scripts/web-libs into ZORVAN_WEB_LIBS;
#   - the browser itself: sound (Web Audio), the preference store (the page's local storage),
#     opening web addresses (a new tab), the frame loop (animation frames).
# There are no threads: the ad network answers from the browser's timers.
set(ZORVAN_WEB_LIBS "${CMAKE_SOURCE_DIR}/build/weblibs/prefix" CACHE PATH
  "Where scripts/web-libs installed SDL2, SDL2_ttf, SDL2_image and freetype built for the web")
foreach(lib SDL2 SDL2_ttf SDL2_image freetype)
  if(NOT EXISTS "${ZORVAN_WEB_LIBS}/lib/lib${lib}.a")
    message(FATAL_ERROR "${ZORVAN_WEB_LIBS}/lib/lib${lib}.a is missing: scripts/web builds it "
      "(or scripts/web-libs ${ZORVAN_WEB_LIBS})")
  endif()
endforeach()

# Debian's header-only libraries, and nothing else of /usr/include.
set(web_headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(dir nlohmann fmt)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: scripts/install-deps installs it")
  endif()
  if(NOT IS_SYMLINK "${web_headers}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${web_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${web_headers}")
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE "${web_headers}")
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(Threads::Threads INTERFACE IMPORTED)

# SDL2 and its companions, linked in this order (each after what it uses).
add_library(zorvan_web_sdl INTERFACE)
target_include_directories(zorvan_web_sdl SYSTEM INTERFACE "${ZORVAN_WEB_LIBS}/include/SDL2")
target_link_libraries(zorvan_web_sdl INTERFACE
  "${ZORVAN_WEB_LIBS}/lib/libSDL2_image.a" "${ZORVAN_WEB_LIBS}/lib/libSDL2_ttf.a"
  "${ZORVAN_WEB_LIBS}/lib/libfreetype.a" "${ZORVAN_WEB_LIBS}/lib/libSDL2.a")

# Every file: C++ exceptions as WebAssembly's own (the engine's guards catch what a hook throws;
# emscripten's JavaScript ones send every call that may throw through JavaScript, which took over
# half the first scene's loading time and a tenth of the code); libc++ 13's
# coroutines under the standard's names; WebAssembly tail calls, which clang 14 needs for a
# routine that hands over to another (symmetric transfer): browsers have them since Chrome 112,
# Firefox 121 and Safari 18.2 (and WebAssembly's exceptions since before).
add_compile_options(-fwasm-exceptions -mtail-call
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-isystem ${CMAKE_SOURCE_DIR}/platform/web/compat>"
  "$<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>")
add_link_options(-fwasm-exceptions -mtail-call)
