/*
 * Pins down which options of a compiler's command line are kept for parsing a source. A table of
 * commands goes through ParsingArguments with /build as the folder. AreParsingArguments then
 * judges lists as a whole, and DefaultArguments picks language and standard from a path alone.
 * Expected lists are compared element by element, so order counts, and so does whether a value is
 * joined to its option.
 */
#include "ClangArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin::semantic {
namespace {

using Arguments = std::vector<std::string>;

struct Case {
    const char* what;
    Arguments command;  // the compiler first
    Arguments kept;
};

// A build's command reaches clang with only what changes how the source
// reads; nothing that writes a file, loads code or names another input.
TEST(ClangArguments, KeepsWhatChangesTheReadingAndNothingElse) {
    // Relative paths get the folder in front and are not folded: ../gen becomes /build/../gen,
    // while /opt/x stays as it is. The spelling is kept too, so -Iinclude stays one word and -I
    // ../gen stays two. A dropped option must take its value along, or deps/a.d after -MF would be
    // left behind as an input.
    const Case cases[] = {
        {"include paths, made absolute from the build's folder",
         {"c++", "-Iinclude", "-I", "../gen", "-isystem", "/opt/x", "-iquote", "q", "-c", "a.cpp"},
         {"-I/build/include", "-I", "/build/../gen", "-isystem", "/opt/x", "-iquote", "/build/q"}},
        {"macros, language and standard",
         {"gcc", "-DNAME=1", "-D", "OTHER", "-UOLD", "-x", "c", "-std=gnu17", "-o", "a.o", "a.c"},
         {"-DNAME=1", "-D", "OTHER", "-UOLD", "-x", "c", "-std=gnu17"}},
        {"dependency files and outputs are written by clang too: dropped with their values",
         {"cc", "-MD", "-MF", "deps/a.d", "-MT", "a.o", "-MJ", "db.json", "--serialize-diagnostics", "d.dia", "-DKEEP"},
         {"-DKEEP"}},
        {"whatever loads code: plugins, cc1 options, LLVM options",
         {"clang++", "-fplugin=./evil.so", "-Xclang", "-load", "-Xclang", "./evil.so", "-fpass-plugin=p.so", "-mllvm",
          "-some-pass", "-Wp,-MD,dep.d", "-DKEEP"},
         {"-DKEEP"}},
        {"language dialects kept, code generation dropped",
         {"g++", "-fno-exceptions", "-fms-extensions", "-fPIC", "-flto=auto", "-fmodules", "-ftime-trace",
          "-fprofile-generate", "-O2", "-g", "-Wall", "-Werror"},
         {"-fno-exceptions", "-fms-extensions", "-fPIC", "-O2"}},
        {"a joined value that starts with '-' is another option",
         {"cc", "-include-pch", "x.pch", "-include", "config.h", "-isystem-after", "/x"},
         {"-include", "/build/config.h"}},
        {"target, driver mode and instruction sets",
         {"clang", "--driver-mode=g++", "--target=aarch64-linux-gnu", "-m64", "-mavx2", "-mno-sse4.2", "-mtune=native",
          "-march=x86-64-v3"},
         {"--driver-mode=g++", "--target=aarch64-linux-gnu", "-m64", "-mavx2", "-mno-sse4.2", "-march=x86-64-v3"}},
        {"response files and inputs are not options", {"cc", "@flags.rsp", "other.c", "-", "-DKEEP"}, {"-DKEEP"}},
        {"an option whose value is missing is dropped", {"cc", "-DKEEP", "-I"}, {"-DKEEP"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParsingArguments(c.command, "/build"), c.kept) << c.what;
}

TEST(ClangArguments, UserOptionsAreCheckedByTheSameRule) {
    std::string rejected;
    EXPECT_TRUE(AreParsingArguments(Arguments{"-I", "inc", "-DX=1", "-std=c++17", "-fno-rtti"}, &rejected));
    // Each list has one reason to be refused: an option that writes a file behind a good one, one
    // that loads code, an input file, a change of folder, and an option without its value.
    for (const Arguments& wrong : {Arguments{"-DX", "-MD"}, Arguments{"-Xclang", "-load"}, Arguments{"file.cpp"},
                                   Arguments{"-working-directory", "/"}, Arguments{"-I"}}) {
        EXPECT_FALSE(AreParsingArguments(wrong, &rejected)) << wrong.back();
        // The find compares whole elements, so rejected must hold the bare argument and not a
        // message around it. No two lists share an element, so a value left over from the list
        // before fails here.
        EXPECT_NE(std::find(wrong.begin(), wrong.end(), rejected), wrong.end()) << "names one of what was given";
    }
}

TEST(ClangArguments, DefaultsAreCForCFilesAndCppForTheRest) {
    EXPECT_EQ(DefaultArguments("src/list.c"), (Arguments{"-x", "c", "-std=c2x"}));
    // Only the file name's own ending counts: dir.c/file has .c in a folder and still gets C++, as
    // do a header, a name without an ending and an empty path.
    for (const char* path : {"a.cpp", "a.h", "a.C.d/x.hpp", "noext", "", "dir.c/file"})
        EXPECT_EQ(DefaultArguments(path), (Arguments{"-x", "c++", "-std=c++2b"})) << path;
}

}  // namespace
}  // namespace kestrin::semantic
