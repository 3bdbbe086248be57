# The site's service worker: the list of the site's files and a version made from their bytes,
# so a build that changes any file is a new worker, which replaces the old one's cache.
# Usage: cmake -DSITE=dir -DTEMPLATE=service-worker.js.in -DOUTPUT=dir/service-worker.js -P ...
file(GLOB files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files service-worker.js)
list(SORT files)
set(hashes "")
set(list "")
foreach(name IN LISTS files)
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  string(APPEND list "  './${name}',\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 VERSION)
set(FILES "${list}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
