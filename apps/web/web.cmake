# The game in a web page: <build>/site/ holds everything a browser loads
#   index.html, page.js, manifest.webmanifest, icon.png   the page (apps/web/page/)
#   zorvan.js, zorvan.wasm                                 the game (apps/web/main.cpp)
#   zorvan.data                                            assets/ with only the pars of the
#                                                          stored solutions, and the two
#                                                          DejaVu fonts cut to what the game
#                                                          can show
#   zorvan.js.br, zorvan.wasm.br, zorvan.data.br          their brotli copies for serve.js
#   sw.js                                                  the service worker that keeps all of
#                                                          them for playing offline; its cache is
#                                                          named after their contents
set(site "${CMAKE_BINARY_DIR}/site")
set(fonts /usr/share/fonts/truetype/dejavu)
# The driver's questions for the browser tests; the page has no screenshots of its own.
add_library(zorvan_driver_protocol STATIC ${driver_srcs} driver/shot_none.cpp)
zorvan_use_layer(zorvan_driver_protocol apps zorvan_composition)
target_link_libraries(zorvan_driver_protocol PRIVATE zorvan_warnings)
# The stored solutions go into the page as their pars (apps/web/pars.js), under the same names.
find_program(ZORVAN_NODE NAMES node nodejs REQUIRED)
set(pars_dir "${CMAKE_BINARY_DIR}/pars")
set(pars_files)
set(pars_preload)
foreach(mode Easy Normal Hard)
  set(from "${CMAKE_SOURCE_DIR}/assets/levels/${mode}.solutions.json")
  set(to "${pars_dir}/${mode}.pars.json")
  add_custom_command(OUTPUT "${to}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${pars_dir}"
    COMMAND "${ZORVAN_NODE}" "${CMAKE_CURRENT_SOURCE_DIR}/web/pars.js" "${from}" "${to}"
    DEPENDS "${from}" "${CMAKE_CURRENT_SOURCE_DIR}/web/pars.js")
  list(APPEND pars_files "${to}")
  list(APPEND pars_preload "SHELL:--preload-file ${to}@/assets/levels/${mode}.solutions.json")
endforeach()
add_custom_target(zorvan_pars DEPENDS ${pars_files})
# The fonts go in cut down to the letters of Latin (with Latin-1 and Latin Extended-A), Greek and
# Cyrillic, general punctuation, the euro, and the signs the game draws (stars, a tick), with
# their hinting and kerning, so text draws pixel for pixel as with the whole fonts: about 100 KB
# each in place of 700 KB. The desktop draws with the system's whole fonts.
find_program(ZORVAN_PYFTSUBSET pyftsubset REQUIRED)
set(font_dir "${CMAKE_BINARY_DIR}/fonts")
set(font_letters "U+0020-007E,U+00A0-017F,U+0370-03FF,U+0400-04FF,U+2000-206F,U+20AC,U+2605,U+2606,U+2713,U+FFFD")
set(font_files)
set(font_preload)
foreach(font DejaVuSans DejaVuSans-Bold)
  set(to "${font_dir}/${font}.ttf")
  add_custom_command(OUTPUT "${to}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${font_dir}"
    COMMAND "${ZORVAN_PYFTSUBSET}" "${fonts}/${font}.ttf" "--unicodes=${font_letters}"
      "--layout-features=*" --legacy-kern --notdef-outline "--output-file=${to}"
    DEPENDS "${fonts}/${font}.ttf")
  list(APPEND font_files "${to}")
  list(APPEND font_preload "SHELL:--preload-file ${to}@${fonts}/${font}.ttf")
endforeach()
add_custom_target(zorvan_fonts DEPENDS ${font_files})
add_executable(zorvan web/main.cpp)
add_dependencies(zorvan zorvan_pars zorvan_fonts)
zorvan_use_layer(zorvan apps zorvan_driver_protocol zorvan_composition zorvan_platform_sdl)
target_link_libraries(zorvan PRIVATE zorvan_warnings)
set_target_properties(zorvan PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${site}")
target_link_options(zorvan PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  # SDL's renderer draws with WebGL 1 alone: turning on every extension the browser offers took
  # 80 ms of the 0.6 s to the first frame in a browser drawing in software.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_zorvan_driver,_zorvan_back -sEXPORTED_RUNTIME_METHODS=ccall
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file *.solutions.json"
  # The installed app's icons are the page's files, not the game's.
  "SHELL:--exclude-file */app_icon_*.png" ${pars_preload} ${font_preload})
# The data package follows the assets.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET zorvan APPEND PROPERTY LINK_DEPENDS ${web_assets} ${pars_files} ${font_files})

set(page_files index.html page.js manifest.webmanifest)
set(page_outputs)
foreach(f IN LISTS page_files)
  add_custom_command(OUTPUT "${site}/${f}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_SOURCE_DIR}/web/page/${f}" "${site}/${f}"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/page/${f}")
  list(APPEND page_outputs "${site}/${f}")
endforeach()
# The page's icon, and the installed app's (the manifest's: 192 and 512 pixels, one maskable).
foreach(icon IN ITEMS "icon.png=app_icon.png" "icon-192.png=app_icon_small.png"
                      "icon-512.png=app_icon_large.png" "icon-maskable-512.png=app_icon_maskable.png")
  string(REPLACE "=" ";" pair "${icon}")
  list(GET pair 0 to)
  list(GET pair 1 from)
  add_custom_command(OUTPUT "${site}/${to}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/assets/sprites/ui/${from}" "${site}/${to}"
    DEPENDS "${CMAKE_SOURCE_DIR}/assets/sprites/ui/${from}")
  list(APPEND page_outputs "${site}/${to}")
endforeach()
add_custom_command(OUTPUT "${site}/sw.js"
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/web/page/sw.js.in
    -P "${CMAKE_CURRENT_SOURCE_DIR}/web/service_worker.cmake"
  DEPENDS zorvan ${page_outputs} "${CMAKE_CURRENT_SOURCE_DIR}/web/page/sw.js.in"
    "${CMAKE_CURRENT_SOURCE_DIR}/web/service_worker.cmake")
# The big files' brotli copies for the local server, one command each so they are made side by
# side.
set(brotli_outputs)
foreach(f zorvan.js zorvan.wasm zorvan.data)
  add_custom_command(OUTPUT "${site}/${f}.br"
    COMMAND "${ZORVAN_NODE}" "${CMAKE_CURRENT_SOURCE_DIR}/web/brotli.js" "${site}/${f}"
    DEPENDS zorvan "${CMAKE_CURRENT_SOURCE_DIR}/web/brotli.js")
  list(APPEND brotli_outputs "${site}/${f}.br")
endforeach()
add_custom_target(zorvan_site ALL DEPENDS "${site}/sw.js" ${brotli_outputs})

# The solver's benchmark (bench/solver.cpp) as a page's program, for its figures in the browser
# against the native build's on the same deals (scripts/web --measure); not part of the site.
add_executable(zorvan_bench_solver "${CMAKE_SOURCE_DIR}/bench/solver.cpp")
zorvan_use_layer(zorvan_bench_solver bench zorvan_solver nlohmann_json::nlohmann_json)
target_link_libraries(zorvan_bench_solver PRIVATE zorvan_warnings)
target_compile_definitions(zorvan_bench_solver PRIVATE ZORVAN_SOURCE_DIR="")
set_target_properties(zorvan_bench_solver PROPERTIES RUNTIME_OUTPUT_DIRECTORY
  "${CMAKE_BINARY_DIR}/bench")
target_link_options(zorvan_bench_solver PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=1
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/levels@/assets/levels")
