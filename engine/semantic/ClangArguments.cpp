#include "ClangArguments.h"

#include <algorithm>
#include <array>
#include <optional>

namespace kestrin::semantic {

namespace {

// How an option carries its value.
enum class Form {
    Flag,              // the exact spelling, no value
    Joined,            // a prefix, the value attached: -std=c++20
    JoinedOrSeparate,  // attached or the next argument: -Iinclude, -I include
    Separate,          // always the next argument: -target x86_64-linux-gnu
};

struct Rule {
    std::string_view spelling;
    Form form;
    bool path = false;  // the value is a file or folder
};

// Options kept: those that decide what the preprocessor and the parser see.
// clang-format off
constexpr std::array kKept = {
    Rule{"-I", Form::JoinedOrSeparate, true},        Rule{"-D", Form::JoinedOrSeparate},
    Rule{"-U", Form::JoinedOrSeparate},              Rule{"-isystem", Form::JoinedOrSeparate, true},
    Rule{"-iquote", Form::JoinedOrSeparate, true},   Rule{"-idirafter", Form::JoinedOrSeparate, true},
    Rule{"-include", Form::JoinedOrSeparate, true},  Rule{"-imacros", Form::JoinedOrSeparate, true},
    Rule{"-isysroot", Form::JoinedOrSeparate, true}, Rule{"-iprefix", Form::JoinedOrSeparate, true},
    Rule{"-iwithprefix", Form::JoinedOrSeparate},    Rule{"-iwithprefixbefore", Form::JoinedOrSeparate},
    Rule{"-cxx-isystem", Form::JoinedOrSeparate, true}, Rule{"-x", Form::JoinedOrSeparate},
    Rule{"-target", Form::Separate},                 Rule{"--sysroot", Form::Separate, true},
    Rule{"-std=", Form::Joined},                     Rule{"--std=", Form::Joined},
    Rule{"-stdlib=", Form::Joined},                  Rule{"--target=", Form::Joined},
    Rule{"--driver-mode=", Form::Joined},            Rule{"--sysroot=", Form::Joined, true},
    Rule{"--gcc-toolchain=", Form::Joined, true},    Rule{"--gcc-install-dir=", Form::Joined, true},
    Rule{"-march=", Form::Joined},             Rule{"-mcpu=", Form::Joined},
    Rule{"-mabi=", Form::Joined},              Rule{"-mfpu=", Form::Joined},
    Rule{"-mfloat-abi=", Form::Joined},        Rule{"-O", Form::Joined},
    Rule{"-ansi", Form::Flag},                 Rule{"-pthread", Form::Flag},
    Rule{"-nostdinc", Form::Flag},             Rule{"-nostdinc++", Form::Flag},
    Rule{"-nostdlibinc", Form::Flag},          Rule{"-nobuiltininc", Form::Flag},
    Rule{"-undef", Form::Flag},                Rule{"-trigraphs", Form::Flag},
    Rule{"-m16", Form::Flag},                  Rule{"-m32", Form::Flag},
    Rule{"-m64", Form::Flag},                  Rule{"-mx32", Form::Flag},
};

// -f options kept (also as -fno-...): language dialects and the macros
// they define. A value, where one is taken, follows '='.
constexpr std::array<std::string_view, 44> kLanguageFeatures = {
    "ms-extensions", "ms-compatibility", "ms-compatibility-version=", "ms-volatile", "delayed-template-parsing",
    "declspec", "borland-extensions", "gnu-keywords", "gnu89-inline", "asm", "builtin", "exceptions",
    "cxx-exceptions", "rtti", "char8_t", "signed-char", "unsigned-char", "short-wchar", "short-enums", "blocks",
    "openmp", "openmp-simd", "openmp=", "coroutines", "coroutines-ts", "sized-deallocation",
    "aligned-allocation", "dollars-in-identifiers", "operator-names", "digraphs", "trigraphs", "pascal-strings",
    "access-control", "threadsafe-statics", "PIC", "pic", "PIE", "pie", "freestanding", "hosted", "fast-math",
    "finite-math-only", "gnuc-version=", "constexpr-depth=",
};

// -m<feature> and -mno-<feature>: instruction sets, whose macros (__AVX2__,
// __ARM_NEON) headers test.
constexpr std::array<std::string_view, 20> kTargetFeatures = {
    "sse", "avx", "fma", "bmi", "popcnt", "aes", "pclmul", "f16c", "lzcnt", "crc32",
    "sha", "rdrnd", "rdseed", "movbe", "xsave", "adx", "mmx", "neon", "altivec", "vsx",
};

// Options left out whose value is the next argument, which must go with
// them rather than be read as an option of its own.
constexpr std::array<std::string_view, 24> kDroppedWithValue = {
    "-o", "-MF", "-MT", "-MQ", "-MJ", "-Xclang", "-Xlinker", "-Xassembler", "-Xpreprocessor", "-Xanalyzer",
    "-mllvm", "-Xopenmp-target", "-arch", "-L", "-u", "-z", "-T", "--serialize-diagnostics",
    "-dependency-file", "-include-pch", "-ivfsoverlay", "-working-directory", "-resource-dir", "-B",
};
// clang-format on

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool IsLanguageFeature(std::string_view option) {
    if (!StartsWith(option, "-f")) return false;
    std::string_view name = option.substr(2);
    if (StartsWith(name, "no-")) name.remove_prefix(3);
    return std::any_of(kLanguageFeatures.begin(), kLanguageFeatures.end(), [&](std::string_view feature) {
        return feature.back() == '=' ? StartsWith(name, feature) : name == feature;
    });
}

bool IsTargetFeature(std::string_view option) {
    if (!StartsWith(option, "-m")) return false;
    std::string_view name = option.substr(2);
    if (StartsWith(name, "no-")) name.remove_prefix(3);
    if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.") != std::string_view::npos) return false;
    return std::any_of(kTargetFeatures.begin(), kTargetFeatures.end(),
                       [&](std::string_view feature) { return StartsWith(name, feature); });
}

// A kept option at some place: how many arguments it takes (1 or 2), and
// where its value starts in its last one when that value is a path.
struct KeptOption {
    std::size_t length;
    std::optional<std::size_t> pathAt;
};

// The kept option at `at`, or nullopt when the option there is not kept.
std::optional<KeptOption> Kept(std::span<const std::string> arguments, std::size_t at) {
    const std::string_view option = arguments[at];
    const bool hasNext = at + 1 < arguments.size();
    const std::size_t separate = 0;
    for (const Rule& rule : kKept) {
        const std::size_t joined = rule.spelling.size();
        const auto pathIn = [&](std::size_t from) -> std::optional<std::size_t> {
            return rule.path ? std::optional<std::size_t>(from) : std::nullopt;
        };
        switch (rule.form) {
        case Form::Flag:
            if (option == rule.spelling) return KeptOption{1, std::nullopt};
            break;
        case Form::Joined:
            if (StartsWith(option, rule.spelling) && option.size() > joined) return KeptOption{1, pathIn(joined)};
            break;
        case Form::JoinedOrSeparate:
            if (option == rule.spelling) {
                if (!hasNext) return std::nullopt;
                return KeptOption{2, pathIn(separate)};
            }
            // Joined: -Iinclude, -isystem/usr/include; a value starting
            // with '-' would be another option (-include-pch, -isystem-after).
            if (StartsWith(option, rule.spelling) && option.size() > joined && option[joined] != '-')
                return KeptOption{1, pathIn(joined)};
            break;
        case Form::Separate:
            if (option == rule.spelling) {
                if (!hasNext) return std::nullopt;
                return KeptOption{2, pathIn(separate)};
            }
            break;
        }
    }
    if (IsLanguageFeature(option) || IsTargetFeature(option)) return KeptOption{1, std::nullopt};
    return std::nullopt;
}

// argument with the relative path from pathAt on made absolute from directory.
std::string Absolute(const std::string& argument, std::size_t pathAt, std::string_view directory) {
    const std::string_view path = std::string_view(argument).substr(pathAt);
    if (path.empty() || path.front() == '/' || directory.empty()) return argument;
    std::string absolute = argument.substr(0, pathAt);
    absolute.append(directory);
    if (absolute.back() != '/') absolute.push_back('/');
    absolute.append(path);
    return absolute;
}

// How many arguments from `at` to skip when the option there is not kept.
std::size_t DroppedLength(std::span<const std::string> arguments, std::size_t at) {
    const std::string_view option = arguments[at];
    const bool takesNext =
        std::find(kDroppedWithValue.begin(), kDroppedWithValue.end(), option) != kDroppedWithValue.end();
    return takesNext && at + 1 < arguments.size() ? 2 : 1;
}

}  // namespace

std::vector<std::string> ParsingArguments(std::span<const std::string> command, std::string_view directory) {
    std::vector<std::string> kept;
    for (std::size_t at = 1; at < command.size();) {
        const std::optional<KeptOption> option = Kept(command, at);
        if (!option) {
            at += DroppedLength(command, at);
            continue;
        }
        if (option->length == 2) kept.push_back(command[at]);
        const std::string& last = command[at + option->length - 1];
        kept.push_back(option->pathAt ? Absolute(last, *option->pathAt, directory) : last);
        at += option->length;
    }
    return kept;
}

bool AreParsingArguments(std::span<const std::string> arguments, std::string* rejected) {
    for (std::size_t at = 0; at < arguments.size();) {
        const std::optional<KeptOption> option = Kept(arguments, at);
        if (!option) {
            if (rejected != nullptr) *rejected = arguments[at];
            return false;
        }
        at += option->length;
    }
    return true;
}

std::vector<std::string> DefaultArguments(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const bool isC =
        dot != std::string_view::npos && path.substr(dot) == ".c" && path.find('/', dot) == std::string_view::npos;
    if (isC) return {"-x", "c", "-std=c2x"};
    return {"-x", "c++", "-std=c++2b"};
}

}  // namespace kestrin::semantic
