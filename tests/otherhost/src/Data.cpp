#include "Data.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>

// data.tsv's rows as Data.cmake writes them out, as the string kDataRows (made when the host is configured, so
// that the host answers from them wherever its libraries are installed).
#include "DataRows.h"

namespace otherhost {
namespace {

// UTF-8 as UTF-16 units: data.tsv is well-formed UTF-8 (Data.cmake reads it first).
std::u16string units(const std::string& text) {
    std::u16string out;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t next = 1; next < length && at + next < text.size(); ++next) {
            point = (point << 6) | (static_cast<unsigned char>(text[at + next]) & 0x3F);
        }
        if (point >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(point);
        }
        at += length;
    }
    return out;
}

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

// Each line's row under its kind, the line's first field.
std::map<std::u16string, std::vector<Row>> read(const std::string& text) {
    std::map<std::u16string, std::vector<Row>> held;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) {
            continue;
        }
        std::vector<std::string> fields = fieldsOf(line);
        const std::string kind = fields.front();
        fields.erase(fields.begin());
        Row row;
        std::transform(fields.begin(), fields.end(), std::back_inserter(row), units);
        held[units(kind)].push_back(std::move(row));
    }
    return held;
}

}  // namespace

const std::vector<Row>& rows(std::u16string_view kind) {
    static const std::map<std::u16string, std::vector<Row>> held = read(kDataRows);
    static const std::vector<Row> none;
    const auto found = held.find(std::u16string(kind));
    return found == held.end() ? none : found->second;
}

const Row* find(std::u16string_view kind, const std::vector<std::u16string>& keys) {
    for (const Row& row : rows(kind)) {
        if (row.size() >= keys.size() && std::equal(keys.begin(), keys.end(), row.begin())) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace otherhost
