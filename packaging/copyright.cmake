# Writes Debian's machine-readable copyright file from LICENSE, so that the
# licence's text is kept in one place:
#   cmake -DLICENSE=... -DOUTPUT=... -P copyright.cmake
file(READ "${LICENSE}" text)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${text}")
set(holder "${CMAKE_MATCH_1}")
if(NOT holder)
  message(FATAL_ERROR "${LICENSE}: no \"Copyright (c) YEAR NAME\" line")
endif()
# The licence's own text: what follows the copyright line's paragraph.
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]+\n\n" "" body "${text}")
string(REGEX REPLACE "\n+$" "" body "${body}")
# DEP-5 continuation lines: each indented by a space, an empty one as " .".
string(REPLACE "\n\n" "\n.\n" body "${body}")
string(REPLACE "\n" "\n " body "${body}")
file(WRITE "${OUTPUT}" "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Kestrin

Files: *
Copyright: ${holder}
License: MIT

License: MIT
 ${body}
")
