# The Debian package: `cpack -G DEB` in a build tree. Its dependencies come from the programs'
# own shared libraries, through dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME vexshard)
set(CPACK_PACKAGE_VENDOR "The VEXSHARD developers")
set(CPACK_PACKAGE_CONTACT "The VEXSHARD developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "steer a small ship and shoot the drifting, spinning rocks")
set(CPACK_PACKAGE_DESCRIPTION
    "A faithful recreation of a small DOS arcade game: steer a filled triangle on a 320x200,\n\
16-colour screen and shoot the drifting, spinning rocks. Also vexshard-macro, for trying\n\
the game's graphics and music macro strings.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
