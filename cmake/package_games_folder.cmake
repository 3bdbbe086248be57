# Run by cpack once each package's files are staged: programs in usr/bin move to usr/games.
file(GLOB staged_bins LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*/usr/bin"
     "${CPACK_TEMPORARY_DIRECTORY}/usr/bin")
foreach(bin IN LISTS staged_bins)
  get_filename_component(usr ${bin} DIRECTORY)
  file(RENAME ${bin} ${usr}/games)
endforeach()
