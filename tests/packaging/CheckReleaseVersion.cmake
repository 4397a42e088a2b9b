# Fails when the newest entry of the Debian changelog or of the AppStream
# releases is not the project's version: a release bumped in one place only.
# cmake -DVERSION=... -DCHANGELOG=... -DMETAINFO=... -P CheckReleaseVersion.cmake

# PATTERN's first group, at its first match in TEXT, is the newest WHAT of FILE.
function(expect_newest what file text pattern)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${file}: no ${what} found")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "${file}: the newest ${what} is ${CMAKE_MATCH_1}, the project is ${VERSION}")
  endif()
endfunction()

file(STRINGS "${CHANGELOG}" heading LIMIT_COUNT 1)
expect_newest("changelog entry" "${CHANGELOG}" "${heading}" "^kestrin \\(([^)]+)\\)")
file(READ "${METAINFO}" metainfo)
expect_newest("release" "${METAINFO}" "${metainfo}" "<release version=\"([^\"]+)\"")
