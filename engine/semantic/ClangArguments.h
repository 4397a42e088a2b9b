// Which compiler options reach clang. A build's compile commands come from
// outside (a project's compile_commands.json), and clang acts on some of
// their options beyond reading the source: -MD writes a dependency file,
// -fplugin and -Xclang -load load code. Only options that change how the
// source reads are kept (include paths, macros, the language and its
// standard, the target); everything else is left out.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::semantic {

// The options of a compile command (argv[0], the compiler, first) that may
// reach clang, in their order; the compiler, the input files and every
// other option are left out. Relative paths in them (include folders, forced
// includes, the sysroot) are made absolute from directory, the folder the
// build runs the command in. (clang's own -working-directory would do that
// by changing the whole process's current folder, under every other thread.)
std::vector<std::string> ParsingArguments(std::span<const std::string> command, std::string_view directory);

// True when the options, given as they would be to clang, are all kept by
// ParsingArguments. Otherwise *rejected is the first one that is not.
bool AreParsingArguments(std::span<const std::string> arguments, std::string* rejected);

// The options for a file no compile command covers: C for a .c file, C++
// for every other, each in the newest standard clang knows.
std::vector<std::string> DefaultArguments(std::string_view path);

}  // namespace kestrin::semantic
