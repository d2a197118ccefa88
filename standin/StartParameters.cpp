#include "TovStartParameters.h"

#include "Arguments.h"
#include "Counters.h"
#include "Faults.h"
#include "Store.h"

namespace standin {
namespace {

void write(TovWstring& target, const Units& value) {
    target.assign(value.data(), static_cast<std::uint32_t>(value.size()));
}

class StandInStartParameters final : public TovStartParameters {
public:
    bool getResourceUserIdAndPassword(const TovWstring& resourceKey, const TovWstring& databaseName,
                                      const TovWstring& identity, TovWstring& user, TovWstring& password) override {
        countCall(Operation::getResourceUserIdAndPassword);
        recordArguments(Operation::getResourceUserIdAndPassword,
                        {viewOf(resourceKey), viewOf(databaseName), viewOf(identity)});
        throwIfAsked(Operation::getResourceUserIdAndPassword);
        const Snapshot& data = store().current();
        const auto found = data.resources.find(lookupKeyOf({&resourceKey, &databaseName, &identity}));
        if (found == data.resources.end()) {
            return false;  // the outputs stay as they were
        }
        write(user, found->second.user);
        write(password, found->second.password);
        return true;
    }

    void getDefaultDBUserAndPassword(const TovWstring& databaseName, TovWstring& user, TovWstring& password,
                                     bool flag) override {
        countCall(Operation::getDefaultDBUserAndPassword);
        recordArguments(Operation::getDefaultDBUserAndPassword, {viewOf(databaseName), flagText(flag)});
        throwIfAsked(Operation::getDefaultDBUserAndPassword);
        const Snapshot& data = store().current();
        const auto found = data.defaults.find(lookupKeyOf({&databaseName}));
        static const Credentials kNone;
        // The flag false finds nothing: a caller that passes the wrong one shows it.
        const Credentials& credentials = !flag || found == data.defaults.end() ? kNone : found->second;
        write(user, credentials.user);
        write(password, credentials.password);
    }
};

}  // namespace
}  // namespace standin

TovStartParameters* TovStartParameters::startParameters() {
    standin::countCall(standin::Operation::startParameters);
    standin::recordArguments(standin::Operation::startParameters, {});
    standin::throwIfAsked(standin::Operation::startParameters);
    static auto* instance = new standin::StandInStartParameters;  // lives as long as the process
    return instance;
}
