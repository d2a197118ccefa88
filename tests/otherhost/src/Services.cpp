#include <string>

#include "Data.h"
#include "TovConfigurableServices.h"
#include "TovStartParameters.h"

namespace {

std::u16string contentOf(const TovWstring& text) { return {text.c_str(), text.c_str() + text.length()}; }

void write(TovWstring& target, const std::u16string& value) {
    target.assign(value.data(), static_cast<unsigned int>(value.size()));
}

class StartParameters final : public TovStartParameters {
public:
    const char* origin() const override { return "other host"; }

    void getDefaultDBUserAndPassword(const TovWstring& databaseName, TovWstring& user, TovWstring& password,
                                     bool /*flag*/) override {
        for (const otherhost::Defaults& held : otherhost::defaults()) {
            if (held.database == contentOf(databaseName)) {
                write(user, held.user);
                write(password, held.password);
                return;
            }
        }
        write(user, u"");
        write(password, u"");
    }

    bool getResourceUserIdAndPassword(const TovWstring& resourceKey, const TovWstring& databaseName,
                                      const TovWstring& identity, TovWstring& user, TovWstring& password) override {
        for (const otherhost::Resource& held : otherhost::resources()) {
            if (held.key == contentOf(resourceKey) && held.database == contentOf(databaseName) &&
                held.identity == contentOf(identity)) {
                write(user, held.user);
                write(password, held.password);
                return true;
            }
        }
        return false;
    }
};

}  // namespace

TovCommonStartParameters::~TovCommonStartParameters() = default;

TovStartParameters* TovStartParameters::startParameters() {
    static StartParameters instance;
    return &instance;
}

bool TovConfigurableServices::getNamedExternalResourceData(const TovWstring& key1, const TovWstring& key2,
                                                           const TovWstring& key3, std::list<TovWstring>& values,
                                                           TovThreadContext* context) {
    if (context == nullptr) {
        return false;
    }
    for (const otherhost::Named& held : otherhost::named()) {
        if (held.key1 == contentOf(key1) && held.key2 == contentOf(key2) && held.key3 == contentOf(key3)) {
            for (const std::u16string& value : held.values) {
                write(values.emplace_back(), value);
            }
            return true;
        }
    }
    return false;
}
