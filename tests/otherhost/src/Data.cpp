#include "Data.h"

namespace otherhost {

const std::vector<Resource>& resources() {
    static const std::vector<Resource> held = {
        {u"orders", u"ORDERSDB", u"node1", u"alice", u"s3cret-orders"},
        // 55 units: past any inline buffer a host string may have.
        {u"resource-key-of-fifty-five-units-0123456789012345678901", u"ORDERSDB", u"node1", u"bob", u"pw-of-bob"},
        {u"\U0001F600-res", u"DB\u00e9", u"node-\u00fc", u"\u00fc-\U0001D11E-user", u"p\U0001F511w"},
    };
    return held;
}

const std::vector<Defaults>& defaults() {
    static const std::vector<Defaults> held = {{u"ORDERSDB", u"dflt", u"dflt-pw"}};
    return held;
}

const std::vector<Named>& named() {
    static const std::vector<Named> held = [] {
        std::vector<Named> lists = {
            {u"JDBCProviders", u"ORDERSDB", u"connectionUrl", {u"jdbc:h2:mem:orders"}},
            {u"svc",
             u"db",
             u"values",
             {u"a", u"", u"b", u"b", u"", u"a value that is longer than forty-three units, past any inline buffer",
              u"\U0001F600"}},
            {u"svc", u"db", u"empty", {}},
            {u"svc", u"db", u"many", {}},
        };
        for (int index = 0; index < 1000; ++index) {
            const std::string text = "value-" + std::to_string(index);
            lists.back().values.emplace_back(text.begin(), text.end());
        }
        return lists;
    }();
    return held;
}

}  // namespace otherhost
