// Lookups shared by the tables of named choices (themes, formats, lexers):
// each row has a `name`.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kestrin {

// The row called name, or nullptr.
template <class Row>
const Row* FindByName(std::span<const Row> rows, std::string_view name) {
    for (const Row& row : rows)
        if (row.name == name) return &row;
    return nullptr;
}

// The names of the rows that pass keep, joined by separator.
template <class Row, class Keep>
std::string JoinNames(std::span<const Row> rows, std::string_view separator, Keep keep) {
    std::string names;
    for (const Row& row : rows) {
        if (!keep(row)) continue;
        if (!names.empty()) names += separator;
        names += row.name;
    }
    return names;
}

template <class Row>
std::string JoinNames(std::span<const Row> rows) {
    return JoinNames(rows, ", ", [](const Row&) { return true; });
}

}  // namespace kestrin
