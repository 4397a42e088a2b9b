// The options kestrin.mjs's convert() takes, each named as JavaScript names
// things and tied to the kestrin-convert option it stands for; the rows are
// the one list of them (the byte comparison with kestrin-convert reads it).
#pragma once

#include "ConversionOptions.h"

#include <span>
#include <string>
#include <string_view>

namespace kestrin::wasm {

enum class OptionKind { Name, Flag, Number, Text };

struct ModuleOption {
    std::string_view name;  // as convert() takes it: lineNumbers
    std::string_view cli;   // the converter's option it stands for, or empty: --line-numbers
    OptionKind kind;
};

std::span<const ModuleOption> ModuleOptionRows();

struct ModuleOptions {
    ConversionOptions conversion;
    bool fragment = false;
};

// The options of a request (KestrinWasm.cpp says its layout); problem gets
// a sentence when one cannot be taken.
ModuleOptions ReadRequest(std::string_view request, std::string& problem);

// The lexers, formats, themes and options as JSON.
std::string Description();

}  // namespace kestrin::wasm
