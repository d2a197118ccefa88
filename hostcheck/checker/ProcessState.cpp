/*
 * Keeps one reading of each state field and turns the difference from a fresh reading into a line
 * of advice. Construction walks stateFields() and stores the readings by position, so fields_ at
 * index 3 belongs to row 3 of the table. Later, changed() reads again, compares entry by entry,
 * drops what a related field has already reported, and moves the stored readings forward.
 * Per-thread fields answer for whichever thread runs the reader, so a state from ofThisThread()
 * has to be compared on the thread that made it.
 */
#include "checker/ProcessState.h"

#include <algorithm>
#include <utility>

#include "checker/StateFields.h"

namespace hostcheck {
namespace {

// The most entries of one field a line names; the rest are counted.
constexpr std::size_t kShownEntries = 6;

std::string withJdk(std::string text, const std::string& jdkHome) {
    const std::string token = "{jdk}";
    // The search resumes behind the inserted path, so a jdkHome that itself holds the token is not
    // expanded again and the loop ends.
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + jdkHome.size())) {
        text.replace(at, token.size(), jdkHome);
    }
    return text;
}

// Each entry that differs, by name: "before ..., after ...".
std::vector<std::pair<std::string, std::string>> differences(const ProcessState::Entries& before,
                                                             const ProcessState::Entries& after,
                                                             const StateField& field,
                                                             const std::function<std::string(const std::string&)>& masked) {
    std::vector<std::pair<std::string, std::string>> found;
    const auto differ = [&](const std::string& entry, const std::string* was, const std::string* is) {
        // An entry's name may be the host's too (an environment variable's).
        found.emplace_back(masked(entry), "before " + (was == nullptr ? std::string("none") : masked(*was)) + ", after " +
                                      (is == nullptr ? std::string("none") : masked(*is)));
    };
    // This pass finds entries that vanished or changed. jvmsOwn can excuse a changed value, but
    // not an entry that vanished.
    for (const auto& [entry, words] : before) {
        const auto now = after.find(entry);
        if (now == after.end()) {
            differ(entry, &words, nullptr);
        } else if (now->second != words && (field.jvmsOwn == nullptr || !field.jvmsOwn(words, now->second))) {
            differ(entry, &words, &now->second);
        }
    }
    // Without newEntries, an entry that only the later reading has is no difference: a descriptor
    // opened since is passed over, a new environment variable is not.
    for (const auto& [entry, words] : after) {
        if (field.newEntries && before.count(entry) == 0) {
            differ(entry, nullptr, &words);
        }
    }
    return found;
}

// "SIGTERM: before ..., after ...; ...", at most kShownEntries of them, the rest counted.
std::string listed(const std::vector<std::pair<std::string, std::string>>& found) {
    std::string text;
    // With 8 differences, six are written out and the text ends in "; and 2 more".
    for (std::size_t shown = 0; shown < std::min(found.size(), kShownEntries); ++shown) {
        text += (text.empty() ? "" : "; ") + found.at(shown).first + ": " + found.at(shown).second;
    }
    if (found.size() > kShownEntries) {
        text += "; and " + std::to_string(found.size() - kShownEntries) + " more";
    }
    return text;
}

}  // namespace

ProcessState::ProcessState(std::string jdkHome, std::vector<std::string> accepted)
    : ProcessState(std::move(jdkHome), std::move(accepted), false) {}

ProcessState::ProcessState(std::string jdkHome, std::vector<std::string> accepted, bool threadOnly)
    : threadOnly_(threadOnly), jdkHome_(std::move(jdkHome)), accepted_(std::move(accepted)) {
    for (const StateField& field : stateFields()) {
        // A skipped field still takes an empty place, which keeps the indexes in step with the
        // table.
        fields_.push_back(threadOnly_ && !field.perThread ? Reading() : field.read());
    }
}

// The new state starts with nothing reported, so what this one has already reported does not
// silence it.
ProcessState ProcessState::ofThisThread() const { return ProcessState(jdkHome_, accepted_, true); }

std::string ProcessState::changed(const std::function<std::string(const std::string&)>& masked) {
    std::string changes;
    // Cleared first, so the names tell of the latest comparison alone.
    unread_.clear();
    for (std::size_t index = 0; index < fields_.size(); ++index) {
        const StateField& field = stateFields().at(index);
        if (threadOnly_ && !field.perThread) {
            continue;
        }
        Reading now = field.read();
        // A reference, so that assigning to it moves the stored reading forward.
        Reading& was = fields_.at(index);
        if (!now) {
            unread_ += (unread_.empty() ? "" : ", ") + std::string(field.name);
            continue;  // compared again once it can be read
        }
        if (!was) {
            was = std::move(now);  // first read now: what later checks are compared with
            continue;
        }
        std::vector<std::pair<std::string, std::string>> found = differences(*was, *now, field, masked);
        // An accepted field goes through the same steps: its entries enter reported_ and its
        // reading moves on; only the text is held back.
        const bool accepted = std::find(accepted_.begin(), accepted_.end(), field.name) != accepted_.end();
        // A field can name another that shows the same event. If "signals:SIGSEGV" is in
        // reported_, an entry SIGSEGV of a field that repeats signals is dropped.
        const std::string repeated = field.repeats == nullptr ? "" : std::string(field.repeats) + ":";
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [&](const auto& each) {
                                       return !repeated.empty() && reported_.count(repeated + each.first) != 0;
                                   }),
                    found.end());
        for (const auto& each : found) {
            reported_.insert(std::string(field.name) + ":" + each.first);
        }
        if (!found.empty() && !accepted) {
            changes += (changes.empty() ? "" : "; and ") + std::string(field.what) + " changed (" + listed(found) +
                       "): " + withJdk(field.broker, jdkHome_) + " (--allow-state " + field.name + " accepts it)";
        }
        // Here entries that appeared join the stored reading too, so their later changes or loss
        // are found.
        if (field.newEntries) {
            was = std::move(now);
            continue;
        }
        // Only what was held before is compared later: what appears is another check's.
        for (auto entry = was->begin(); entry != was->end();) {
            const auto current = now->find(entry->first);
            if (current == now->end()) {
                // erase returns the entry that follows, so the loop goes on without touching the
                // erased one. A descriptor reported as closed leaves the reading, and its return
                // is then no change.
                entry = was->erase(entry);
            } else {
                entry->second = current->second;
                ++entry;
            }
        }
    }
    return changes;
}

std::string stateFieldNames() {
    std::string names;
    for (const StateField& field : stateFields()) {
        names += (names.empty() ? "" : ", ") + std::string(field.name);
    }
    return names;
}

bool isStateField(const std::string& name) {
    const std::vector<StateField>& fields = stateFields();
    return std::any_of(fields.begin(), fields.end(), [&](const StateField& field) { return name == field.name; });
}

}  // namespace hostcheck
