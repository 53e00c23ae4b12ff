# Writes the service worker from its template: the page's files, and a cache name made from a
# digest of their contents, so that every build that changes a file gets a cache of its own.
# Arguments: TEMPLATE, OUTPUT, FOLDER (where the files are) and FILES (their names, ","-separated).
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
set(names "")
foreach(file ${FILES})
  file(SHA256 ${FOLDER}/${file} digest)
  string(APPEND digests "${file}=${digest}\n")
  if(names)
    string(APPEND names ", ")
  endif()
  string(APPEND names "\"./${file}\"")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 PAGE_VERSION)
set(PAGE_FILES ${names})
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
