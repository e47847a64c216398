# The browser build's two programs, from the same objects as the native
# `rumble`: the page's (rumble.js + .wasm + .data with the content and the
# font preloaded, in RUMBLE_WEB_SITE) and node's (rumble-node.js, reading the
# real file system, for headless matches measured against the native build).
set(web_common
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  # SDL2's audio resumes the page's audio context on the first touch (the
  # names start with '$', so they come from a file, past every shell).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/scripts/web/library_funcs.json)

file(GLOB_RECURSE web_content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_target_properties(rumble PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${RUMBLE_WEB_SITE}
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/scripts/web/pre.js;${web_content}")
target_link_options(rumble PRIVATE ${web_common}
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web
  # SHELL: keeps each flag with its file (CMake folds repeated options).
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/scripts/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")

get_target_property(web_sources rumble SOURCES)
list(TRANSFORM web_sources PREPEND ${CMAKE_SOURCE_DIR}/app/)
get_target_property(web_libs rumble LINK_LIBRARIES)
add_executable(rumble_node ${web_sources})
target_link_libraries(rumble_node PRIVATE ${web_libs})
target_include_directories(rumble_node PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(rumble_node PROPERTIES OUTPUT_NAME "rumble-node" SUFFIX ".js")
target_link_options(rumble_node PRIVATE ${web_common} -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
rumble_target(rumble_node)

# The page itself.
configure_file(${CMAKE_SOURCE_DIR}/scripts/web/index.html ${RUMBLE_WEB_SITE}/index.html COPYONLY)

# What the page may ask the game (app/web_page.cpp), kept with the program.
target_sources(rumble PRIVATE ${CMAKE_SOURCE_DIR}/app/web_page.cpp)
target_link_options(rumble PRIVATE "-sEXPORTED_FUNCTIONS=['_main','_rumble_press_point','_rumble_stick_point','_rumble_player_ground','_rumble_sounds','_rumble_last_draw_ms','_rumble_set_quality','_rumble_saved_int']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','ccall','cwrap']")
