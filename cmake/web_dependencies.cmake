# The browser build's dependencies. Emscripten's own sysroot has no SDL, libpng or FFmpeg, and
# the host's /usr/include must not be put on its include path (its C library headers would
# shadow the sysroot's), so the header-only libraries the host part needs are reached through
# a folder that holds nothing else.
set(vex_web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${vex_web_include})
foreach(library IN ITEMS rapidjson CLI)
  if(NOT IS_DIRECTORY /usr/include/${library})
    message(FATAL_ERROR "/usr/include/${library} not found: run tools/setup-debian.sh --web")
  endif()
  file(CREATE_LINK /usr/include/${library} ${vex_web_include}/${library} SYMBOLIC)
endforeach()
# Dragonbox keeps its headers in a folder named with its version.
file(GLOB vex_dragonbox_headers LIST_DIRECTORIES true /usr/include/dragonbox-*/dragonbox)
if(NOT vex_dragonbox_headers)
  message(FATAL_ERROR "/usr/include/dragonbox-*/dragonbox not found: run tools/setup-debian.sh --web")
endif()
list(GET vex_dragonbox_headers 0 vex_dragonbox_headers)
file(CREATE_LINK ${vex_dragonbox_headers} ${vex_web_include}/dragonbox SYMBOLIC)
include_directories(SYSTEM ${vex_web_include})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
add_library(dragonbox::dragonbox INTERFACE IMPORTED)

# The browser build is single-threaded: the speaker's player runs on the game's own thread.
add_library(Threads::Threads INTERFACE IMPORTED)
