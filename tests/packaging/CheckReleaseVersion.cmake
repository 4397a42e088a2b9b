# Fails when the newest entry of the Debian changelog or of the AppStream
# releases is not the project's version: a release bumped in one place only.
# cmake -DVERSION=... -DCHANGELOG=... -DMETAINFO=... -P CheckReleaseVersion.cmake
file(STRINGS "${CHANGELOG}" heading LIMIT_COUNT 1)
if(NOT heading MATCHES "^kestrin \\(([^)]+)\\)")
  message(FATAL_ERROR "${CHANGELOG}: the first line is not a 'kestrin (VERSION) ...' entry")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${CHANGELOG}: the newest entry is ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()

file(READ "${METAINFO}" metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]+)\"")
  message(FATAL_ERROR "${METAINFO}: no <release> entry")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${METAINFO}: the newest release is ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()
