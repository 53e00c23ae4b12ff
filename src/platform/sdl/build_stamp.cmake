# Writes the build stamp that the program and its window module both carry (window_module.h): the
# version and a hash of every source file, the compiler and the build's flags, so that a module from
# any other build differs. Run at every build; the header is rewritten only when the stamp changes.
# Takes SOURCE_DIR, OUTPUT, VERSION and BUILD (the compiler and flags).
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/src/*")
list(SORT sources)
set(digests "${BUILD}")
foreach(source IN LISTS sources)
  file(SHA256 "${SOURCE_DIR}/${source}" digest)
  string(APPEND digests "\n${source} ${digest}")
endforeach()
string(SHA256 hash "${digests}")
string(SUBSTRING "${hash}" 0 16 hash)
set(text "// Generated at build time by src/platform/sdl/build_stamp.cmake.\n#pragma once\n\n")
string(APPEND text "inline constexpr const char* kBuildStamp = \"${VERSION} ${hash}\";\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
