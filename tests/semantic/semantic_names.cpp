// Prints what the semantic lexer's clang side makes of a source, one fact a
// line, for the judge (semantic_judge.py) and for people:
//   name OFFSET LENGTH KIND        a name and its kind, by byte offset in the file
//   inactive BEGIN END             bytes of lines an #if leaves out
//   identifiers COUNT UNRESOLVED
//   error MESSAGE                  clang's first errors
// Usage: semantic_names [--compile-commands DIR] [--clang-arg ARG]... FILE
#include "ClangArguments.h"
#include "ClangLibrary.h"
#include "CompileFlags.h"
#include "SemanticParser.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace sem = kestrin::semantic;

int main(int argc, char** argv) {
    std::optional<std::filesystem::path> commandsFolder;
    std::vector<std::string> extra;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--compile-commands" && i + 1 < argc)
            commandsFolder = argv[++i];
        else if (argument == "--clang-arg" && i + 1 < argc)
            extra.push_back(argv[++i]);
        else
            path = argument;
    }
    if (path.empty()) {
        std::cerr << "usage: semantic_names [--compile-commands DIR] [--clang-arg ARG]... FILE\n";
        return 2;
    }
    std::string error;
    const sem::ClangLibrary* clang = sem::ClangLibrary::Load(&error);
    if (clang == nullptr) {
        std::cerr << "semantic_names: " << error << '\n';
        return 1;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "semantic_names: " << path << ": cannot read it\n";
        return 1;
    }
    const std::string contents{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        sem::CompileFlags flags(*clang, commandsFolder, extra);
        const sem::ChosenFlags chosen = flags.For(path);
        const sem::SourceMeanings meanings = sem::SemanticParser(*clang).Read(path, contents, chosen.arguments);
        std::cout << "flags";
        for (const std::string& argument : chosen.arguments) std::cout << ' ' << argument;
        std::cout << '\n';
        for (const sem::NamedRange& name : meanings.names)
            std::cout << "name " << name.offset << ' ' << name.length << ' ' << sem::NameOf(name.kind) << '\n';
        for (const sem::ByteRange& range : meanings.inactive)
            std::cout << "inactive " << range.begin << ' ' << range.end << '\n';
        std::cout << "identifiers " << meanings.identifiers << ' ' << meanings.unresolved << '\n';
        for (const std::string& message : meanings.errors) std::cout << "error " << message << '\n';
    } catch (const std::exception& failure) {
        std::cerr << "semantic_names: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
