#pragma once

#include <string>
#include <vector>

// What this host holds, fixed: its tests know it.
namespace otherhost {

struct Resource {
    std::u16string key;
    std::u16string database;
    std::u16string identity;
    std::u16string user;
    std::u16string password;
};

struct Defaults {
    std::u16string database;
    std::u16string user;
    std::u16string password;
};

struct Named {
    std::u16string key1;
    std::u16string key2;
    std::u16string key3;
    std::vector<std::u16string> values;
};

const std::vector<Resource>& resources();
const std::vector<Defaults>& defaults();
const std::vector<Named>& named();

}  // namespace otherhost
