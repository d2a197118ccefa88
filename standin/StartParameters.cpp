/*
 * Answers credential lookups from the seeded store behind the TovStartParameters interface. Each
 * override reports its call and arguments through enter, asks lookUp for the entry under its
 * names, then copies the entry's first two unit strings to the caller's outputs. The entry belongs
 * to the calling thread's snapshot, so it is read before that thread looks up again.
 */
#include "TovStartParameters.h"

#include "Entry.h"
#include "Store.h"

namespace standin {
namespace {

class StandInStartParameters final : public TovStartParameters {
public:
    bool getResourceUserIdAndPassword(const TovWstring& resourceKey, const TovWstring& databaseName,
                                      const TovWstring& identity, TovWstring& user, TovWstring& password) override {
        enter(Operation::getResourceUserIdAndPassword, {viewOf(resourceKey), viewOf(databaseName), viewOf(identity)});
        const std::vector<Units>* found =
            lookUp(Operation::getResourceUserIdAndPassword, {&resourceKey, &databaseName, &identity});
        if (found == nullptr) {
            return false;  // the outputs stay as they were
        }
        // An entry needs two values, user then password; at throws std::out_of_range if one is
        // missing.
        write(user, found->at(0));
        write(password, found->at(1));
        return true;
    }

    void getDefaultDBUserAndPassword(const TovWstring& databaseName, TovWstring& user, TovWstring& password,
                                     bool flag) override {
        enter(Operation::getDefaultDBUserAndPassword, {viewOf(databaseName), flagText(flag)});
        // The flag false finds nothing: a caller that passes the wrong one shows it.
        const std::vector<Units>* found =
            flag ? lookUp(Operation::getDefaultDBUserAndPassword, {&databaseName}) : nullptr;
        // A miss empties both outputs, whereas getResourceUserIdAndPassword leaves them alone.
        static const Units kNone;
        write(user, found == nullptr ? kNone : found->at(0));
        write(password, found == nullptr ? kNone : found->at(1));
    }
};

}  // namespace
}  // namespace standin

TovStartParameters* TovStartParameters::startParameters() {
    standin::enter(standin::Operation::startParameters, {});
    static auto* instance = new standin::StandInStartParameters;  // lives as long as the process
    return instance;
}
