# Read by cpack: the packages' archive members and files carry the release's date.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_VEXSHARD_SOURCE_DATE_EPOCH}")
endif()
