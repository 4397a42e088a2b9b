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

// The names of the rows that pass keep, joined by separator, the last two by
// lastSeparator ("a, b and c").
template <class Row, class Keep>
std::string JoinNames(std::span<const Row> rows, std::string_view separator, std::string_view lastSeparator,
                      Keep keep) {
    std::string names;
    std::string_view pending;  // the last name so far, joined once the next one shows
    for (const Row& row : rows) {
        if (!keep(row)) continue;
        if (!pending.empty()) {
            if (!names.empty()) names += separator;
            names += pending;
        }
        pending = row.name;
    }
    if (!names.empty()) names += lastSeparator;
    return names += pending;
}

template <class Row>
std::string JoinNames(std::span<const Row> rows) {
    return JoinNames(rows, ", ", ", ", [](const Row&) { return true; });
}

}  // namespace kestrin
