#pragma once

#include <string>
#include <string_view>
#include <vector>

// What this host holds, fixed, as data.tsv lists it (its rows as Data.cmake writes them out): its tests know
// it. A row is its keys, then what the host
// answers for them.
namespace otherhost {

using Row = std::vector<std::u16string>;

// The rows of a kind of line of data.tsv (a numbered line is a row of "named"); none for a kind it lacks.
const std::vector<Row>& rows(std::u16string_view kind);

// The first row of that kind whose first fields are the keys, or nullptr.
const Row* find(std::u16string_view kind, const std::vector<std::u16string>& keys);

}  // namespace otherhost
