#include <atomic>
#include <cstddef>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Data.h"
#if OTHERHOST_HOSTILE
#include "Hostile.h"
#endif
#include "TovConfigurableServices.h"
#include "TovStartParameters.h"

namespace {

// A fault variant's lookups throw, with a message that must never be shown.
void maybeThrow() {
    if (OTHERHOST_THROWS) {
        throw std::runtime_error("lookup failed for password s3cret-orders");
    }
}

// A fault variant's list of more than one value says it holds more or fewer values than its nodes (a list of
// one tells the truth, so that a lying list after a sound one shows): libstdc++'s list keeps its size in a
// word after its two links.
void maybeLie([[maybe_unused]] std::list<TovWstring>& values) {
#if OTHERHOST_LIST_SIZE_LIE != 0
    if (values.size() <= 1) {
        return;
    }
#if !_GLIBCXX_USE_CXX11_ABI
#error "a list of libstdc++'s old ABI keeps no size to lie with"
#endif
    std::size_t size = 0;
    char* const word = reinterpret_cast<char*>(&values) + 2 * sizeof(void*);
    std::memcpy(&size, word, sizeof(size));
    size += static_cast<std::size_t>(OTHERHOST_LIST_SIZE_LIE);
    std::memcpy(word, &size, sizeof(size));
#endif
}

// A fault variant's every second lookup answers otherwise: the last unit of its last value changes, its
// length and number of values do not.
bool secondLookup() {
    static std::atomic<unsigned> lookups{0};
    return OTHERHOST_ANSWERS_VARY && lookups.fetch_add(1) % 2 == 1;
}

std::u16string varied(const std::u16string& value, bool vary) {
    std::u16string other = value;
    if (vary && !other.empty()) {
        other.back() = other.back() == u'#' ? u'%' : u'#';
    }
    return other;
}

std::u16string contentOf(const TovWstring& text) { return {text.c_str(), text.c_str() + text.length()}; }

void write(TovWstring& target, const std::u16string& value) {
    target.assign(value.data(), static_cast<unsigned int>(value.size()));
}

// A list lookup of the configurable services, whichever: the values of the row of its kind (its native's
// host-check option) that its keys begin, with the fault variants' steps and, in the hostile variant, acting by
// its first key.
bool answerList(std::u16string_view kind, std::vector<std::u16string> keys, std::list<TovWstring>& values,
                TovThreadContext* context) {
    bool drifted = false;
#if OTHERHOST_HOSTILE
    // What a hostile answer stands on: the kind's first row, which a sound host answers.
    const std::u16string sound = otherhost::rows(kind).empty() ? u"" : otherhost::rows(kind).front().front();
    switch (otherhost::hostile::act(keys.front())) {
    case otherhost::hostile::Answer::asKeyed:
        break;
    case otherhost::hostile::Answer::drifted:
        drifted = true;
        keys.front() = sound;
        break;
    case otherhost::hostile::Answer::asSound:
    case otherhost::hostile::Answer::swapped:  // a list has no user, nor password
    case otherhost::hostile::Answer::newlinePassword:
        keys.front() = sound;
        break;
    case otherhost::hostile::Answer::escaped:
        write(values.emplace_back(), otherhost::hostile::escapeText());
        return true;
    }
#endif
    if (context == nullptr) {
        return false;
    }
    if (const otherhost::Row* held = otherhost::find(kind, keys)) {
        maybeThrow();
        const bool vary = secondLookup();
        for (auto value = held->begin() + static_cast<std::ptrdiff_t>(keys.size()); value != held->end(); ++value) {
            write(values.emplace_back(), varied(*value, (vary || drifted) && value + 1 == held->end()));
        }
        maybeLie(values);
        return true;
    }
    return false;
}

class StartParameters final : public TovStartParameters {
public:
    const char* origin() const override { return "other host"; }

    void getDefaultDBUserAndPassword(const TovWstring& databaseName, TovWstring& user, TovWstring& password,
                                     bool /*flag*/) override {
        if (const otherhost::Row* held = otherhost::find(u"default", {contentOf(databaseName)})) {
            write(user, held->at(1));
            write(password, held->at(2));
            return;
        }
        write(user, u"");
        write(password, u"");
    }

    bool getResourceUserIdAndPassword(const TovWstring& resourceKey, const TovWstring& databaseName,
                                      const TovWstring& identity, TovWstring& user, TovWstring& password) override {
        maybeThrow();
        std::u16string key = contentOf(resourceKey);
        std::optional<std::u16string> shownUser;  // in place of the user held
        bool drifted = false;
        bool swapped = false;
        std::optional<std::u16string> ownPassword;  // in place of the password held
#if OTHERHOST_HOSTILE
        const otherhost::hostile::Answer answer = otherhost::hostile::act(key);
        if (answer != otherhost::hostile::Answer::asKeyed) {
            key = u"orders";
        }
        if (answer == otherhost::hostile::Answer::escaped) {
            shownUser = otherhost::hostile::escapeText();
        }
        drifted = answer == otherhost::hostile::Answer::drifted;
        swapped = answer == otherhost::hostile::Answer::swapped;
        if (answer == otherhost::hostile::Answer::newlinePassword) {
            ownPassword = otherhost::hostile::newlinePassword();
        }
#endif
        if (const otherhost::Row* held =
                otherhost::find(u"resource", {key, contentOf(databaseName), contentOf(identity)})) {
            // A varying answer differs in the user as in the password, so that a report of the difference
            // is seen to show neither.
            const bool vary = secondLookup();
            write(user, varied(swapped ? held->at(4) : shownUser.value_or(held->at(3)), vary));
            write(password, varied(ownPassword.value_or(held->at(4)), vary || drifted));
            return true;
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

// Each list lookup of the configurable services, from the rows of its kind.
bool TovConfigurableServices::getNamedExternalResourceData(const TovWstring& key1, const TovWstring& key2,
                                                           const TovWstring& key3, std::list<TovWstring>& values,
                                                           TovThreadContext* context) {
    return answerList(u"named", {contentOf(key1), contentOf(key2), contentOf(key3)}, values, context);
}
