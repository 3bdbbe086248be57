# `cmake --build BUILD --target uninstall` removes what that build's last `cmake --install`
# wrote, as its install_manifest.txt lists it, then the folders that leaves empty. The prefix
# of that install is recorded beside the manifest, and nothing outside it is ever removed.
set(VEX_INSTALL_PREFIX_RECORD ${CMAKE_BINARY_DIR}/install_prefix.txt)
# Only a whole install writes install_manifest.txt: cpack's, one component at a time, does not.
install(CODE "if(NOT CMAKE_INSTALL_COMPONENT)
  file(WRITE \"${VEX_INSTALL_PREFIX_RECORD}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
endif()" COMPONENT game)
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -DPREFIX_RECORD=${VEX_INSTALL_PREFIX_RECORD} -P ${CMAKE_CURRENT_LIST_DIR}/uninstall_files.cmake
  COMMENT "Removing the files of the last install"
  VERBATIM)
