// Each native through the bridge, for the keys given, against the host's own answer, as its shape judges it.
#include "checker/Checks.h"
#include "checker/JavaCalls.h"
#include "common/Utf8.h"
#include "shapes/ShapeChecks.h"

namespace hostcheck {
namespace {

void record(CheckRecords& report, const std::string& check, const dravel::shapes::Verdict& verdict) {
    using Outcome = dravel::shapes::Verdict::Outcome;
    if (verdict.outcome == Outcome::passed) {
        report.passed(check, verdict.words);
    } else if (verdict.outcome == Outcome::skipped) {
        report.skipped(check, verdict.words);
    } else {
        report.failed(check, verdict.words);
    }
}

// The host's answer for the keys, asked on the current check's line; none, the check failed, when it threw.
std::optional<Probes::Answer> hostAnswer(CheckRecords& report, const Probes& probes, const Native& native,
                                         const Keys& keys, const std::string& check) {
    Probes::Answer host = probes.ask(native.table, keys.units);
    if (host.held == Probes::Answer::Held::threw) {
        report.failed(check, kHostThrew);
        return std::nullopt;
    }
    report.secrets(native.secrets(host));
    return host;
}

// Through a native: the bridge's answer is the host's own, with nothing pending and no complaint of the JNI
// checker, and the shape judges the host's answer. A shape with a check of the host's own answer has it on a
// line of its own first, and the bridge is asked only when that did not fail.
template <typename Checked>
std::optional<Call> checkNative(CheckRecords& report, JNIEnv* env, const Probes& probes, const Native& native,
                                const Keys& keys, Allowed allowed) {
    const std::string check = bridgeCheck(native, keys);
    std::optional<Probes::Answer> host;
    if constexpr (Checked::hostCheck != nullptr) {
        const std::string hostCheck = std::string(native.table.name) + "'s host list for " + keys.shown() + ": " + Checked::hostCheck;
        report.begin(hostCheck);
        host = hostAnswer(report, probes, native, keys, hostCheck);
        const dravel::shapes::Verdict verdict =
            host ? Checked::judgeHost(*host) : dravel::shapes::Verdict{dravel::shapes::Verdict::Outcome::failed, ""};
        if (host) {
            record(report, hostCheck, verdict);
        }
        if (verdict.outcome == dravel::shapes::Verdict::Outcome::failed) {
            report.skipped(check, "not run: the host's list for these keys failed");
            return std::nullopt;
        }
        report.begin(check);
    } else {
        report.begin(check);
        host = hostAnswer(report, probes, native, keys, check);
        if (!host) {
            return std::nullopt;
        }
    }
    std::string trouble;
    Answer bridge = askBridge(env, native, keys.units, trouble);
    if (trouble.empty()) {
        trouble = Checked::differs(bridge, *host);
    }
    if (!trouble.empty()) {
        report.failed(check, trouble);
        return std::nullopt;
    }
    const dravel::shapes::Verdict verdict =
        Checked::judge(*host, allowed, [&report](const std::u16string& units) { return report.masked(utf8(units)); });
    record(report, check, verdict);
    if (verdict.outcome != dravel::shapes::Verdict::Outcome::passed) {
        return std::nullopt;
    }
    return Call{&native, keys, std::move(bridge)};
}

template <typename Table>
Native nativeOf() {
    using Checked = dravel::shapes::ShapeCheck<typename Table::Shape>;
    std::string signature = "(";
    for (std::size_t key = 0; key < Table::native.keys; ++key) {
        signature += "Ljava/lang/String;";
    }
    return {Table::native, signature + ")" + Checked::javaType, &Checked::call, &Checked::differs, &Checked::secrets,
            &checkNative<Checked>};
}

}  // namespace

const std::vector<Native>& natives() {
    static const std::vector<Native> all = {
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): each line of the table
#define DRAVEL_NATIVE(NAME, ...) nativeOf<dravel::natives::NAME>(),
#include "Natives.def"
#undef DRAVEL_NATIVE
    };
    return all;
}

std::string bridgeCheck(const Native& native, const Keys& keys) {
    return std::string(native.table.name) + " through the bridge for " + keys.shown();
}

}  // namespace hostcheck
