# The Debian packages, made by `cpack -G DEB` in a build tree (the package workflow's is
# build/package): vexshard, the game with its tool, man pages and desktop files, and
# vexshard-video, the video module, so that only a player who makes videos needs FFmpeg.
# Dependencies come from the programs' own shared libraries, through dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME vexshard)
set(CPACK_PACKAGE_VENDOR "The VEXSHARD developers")
set(CPACK_PACKAGE_CONTACT "${VEX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VEX_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game video)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME vexshard)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "vexshard-video (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_GAME_DESCRIPTION "steer a small ship and shoot the drifting, spinning rocks
A faithful recreation of a small DOS arcade game: steer a filled triangle
on a 320x200, 16-colour screen and shoot the drifting, spinning rocks.
Also vexshard-macro, for trying the game's graphics and music macro
strings.")

set(CPACK_DEBIAN_VIDEO_PACKAGE_NAME vexshard-video)
set(CPACK_DEBIAN_VIDEO_PACKAGE_SECTION video)
set(CPACK_DEBIAN_VIDEO_PACKAGE_DEPENDS "vexshard (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_VIDEO_DESCRIPTION "video output for the VEXSHARD arcade game
The module that vexshard loads for --video-out, which writes a run's
pictures and sound as an MP4 or WebM video through FFmpeg's libraries.")

# Debian's place for games: the programs move from bin to games in the package, and an install
# to a prefix keeps bin. The video module's path relative to the program stays the same.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_games_folder.cmake)
# The packages' timestamps: SOURCE_DATE_EPOCH when cpack runs with one, else the release's.
set(CPACK_VEXSHARD_SOURCE_DATE_EPOCH ${VEX_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_date.cmake)
include(CPack)
