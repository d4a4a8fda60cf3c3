// The host-call front and the checks every backend shares: signature parsing, argument fit,
// the trace line and the one log line for a call the host answered by throwing.
#include "engine/host/host.h"

#include "engine/core/log.h"
#include "engine/trace/trace.h"

namespace lv {
namespace {

// The one object type a signature may carry, compared with its closing semicolon, so
// "Ljava/lang/Object;" is refused.
constexpr std::string_view kStringType = "Ljava/lang/String;";

// Strips trailing zeros and sees whether 1 is left: 1000 goes 100, 10, 1 and passes, while 120
// stops at 12 and fails. Zero skips the loop and fails too.
bool isPowerOfTen(std::uint64_t n) {
    while (n >= 10 && n % 10 == 0) n /= 10;
    return n == 1;
}

// One field type at the front of `rest`, consumed.
std::optional<HostType> takeType(std::string_view& rest, bool allowVoid) {
    // Reached for a signature such as "()", where nothing follows the closing bracket.
    if (rest.empty()) return std::nullopt;
    const char c = rest.front();
    if (c == 'L') {
        // substr stops at the end of the text, so a cut-off "Ljava/la" simply compares unequal.
        if (rest.substr(0, kStringType.size()) != kStringType) return std::nullopt;
        rest.remove_prefix(kStringType.size());
        return HostType::String;
    }
    // The letter is consumed before it is known to be valid; that does no harm, because
    // parseHostSignature gives up on the first empty result.
    rest.remove_prefix(1);
    switch (c) {
        case 'Z':
            return HostType::Bool;
        case 'I':
            return HostType::Int;
        case 'V':
            if (allowVoid) return HostType::Void;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// The held alternative must match exactly, with no conversion: a bool does not fit an Int
// parameter, and monostate fits nothing.
bool fits(HostType type, const HostValue& value) {
    switch (type) {
        case HostType::Bool:
            return std::holds_alternative<bool>(value);
        case HostType::Int:
            return std::holds_alternative<std::int32_t>(value);
        case HostType::String:
            return std::holds_alternative<std::string>(value);
        case HostType::Void:
            return false;
    }
    return false;
}

std::string_view statusName(HostStatus status) {
    switch (status) {
        case HostStatus::Ok:
            return "ok";
        case HostStatus::MissingClass:
            return "missing class";
        case HostStatus::MissingMethod:
            return "missing method";
        case HostStatus::Threw:
            return "threw";
        case HostStatus::BadCall:
            return "bad call";
        case HostStatus::Unavailable:
            return "unavailable";
    }
    return "?";
}

}  // namespace

// Reads the parameters up to the bracket, then exactly one result. "(IZ)V" gives params {Int,
// Bool} and result Void; a single bad field rejects the whole signature.
std::optional<HostSignature> parseHostSignature(std::string_view signature) {
    if (signature.empty() || signature.front() != '(') return std::nullopt;
    std::string_view rest = signature.substr(1);
    HostSignature out;
    // Each pass either consumes a field or returns, so the loop ends at the bracket or at the end
    // of the text.
    while (!rest.empty() && rest.front() != ')') {
        std::optional<HostType> type = takeType(rest, false);
        if (!type) return std::nullopt;
        out.params.push_back(*type);
    }
    // The text ran out before a closing bracket, as in "(I".
    if (rest.empty()) return std::nullopt;
    rest.remove_prefix(1);
    std::optional<HostType> result = takeType(rest, true);
    // Text left after the result, as in "()VI", is refused as well.
    if (!result || !rest.empty()) return std::nullopt;
    out.result = *result;
    return out;
}

// The checks run from cheap to detailed and the first failure returns, so invoke can index params
// and args together and read each argument by its declared type.
HostReply HostBackend::call(const HostCall& c, std::optional<HostType> expectedResult) {
    std::optional<HostSignature> sig = parseHostSignature(c.signature);
    if (!sig) return {HostStatus::BadCall, {}, "unsupported signature"};
    if (expectedResult && sig->result != *expectedResult) {
        return {HostStatus::BadCall, {}, "signature does not return the type asked for"};
    }
    // Must come before the loop below, which indexes params by the argument count.
    if (sig->params.size() != c.args.size()) {
        return {HostStatus::BadCall, {}, "argument count does not fit the signature"};
    }
    for (size_t i = 0; i < c.args.size(); ++i) {
        if (!fits(sig->params[i], c.args[i])) {
            // Positions in the message count from 1, so args[0] is reported as argument 1.
            return {HostStatus::BadCall,
                    {},
                    "argument " + std::to_string(i + 1) + " does not fit the signature"};
        }
    }
    return invoke(c, *sig);
}

std::string hostTraceDetails(const HostCall& c) {
    std::string out;
    out.append(c.classPath).append(" ").append(c.method).append(" ").append(c.signature);
    for (const HostValue& arg : c.args) {
        out += ' ';
        // An argument holding monostate matches none of the branches and leaves only its
        // separating space.
        if (const auto* s = std::get_if<std::string>(&arg)) {
            out += trace::quote(*s);
        } else if (const auto* b = std::get_if<bool>(&arg)) {
            out += *b ? "true" : "false";
        } else if (const auto* i = std::get_if<std::int32_t>(&arg)) {
            out += std::to_string(*i);
        }
    }
    return out;
}

// The trace line is written before the backend is looked at, so a traced call appears in the trace
// even when no backend is installed or the call fails.
HostReply Host::call(const HostCall& c, std::optional<HostType> expectedResult, HostTrace trace) {
    if (trace == HostTrace::Traced) trace::emit("host", hostTraceDetails(c));
    // Returns before the failure handling, so running without a backend neither logs nor counts.
    if (!backend_) return {HostStatus::MissingClass, {}, "no host"};
    HostReply reply = backend_->call(c, expectedResult);
    switch (reply.status) {
        case HostStatus::Ok:
        case HostStatus::MissingClass:
        case HostStatus::MissingMethod:
            // A host without a class or method is an ordinary host (a desktop run, a build
            // without the ad classes): nothing to report.
            break;
        case HostStatus::Threw:
        case HostStatus::BadCall:
        case HostStatus::Unavailable: {
            // Arguments are not part of this text, so failures of one method share a counter
            // whatever was passed; the status put in front of it keeps "threw" and "unavailable"
            // counted apart.
            const std::string what = std::string(c.classPath) + " " + std::string(c.method) + " " +
                                     std::string(c.signature);
            const std::string status(statusName(reply.status));
            // A host method that fails on every call (the banner height is asked every frame)
            // says so once, then counts: one more line at its 10th, 100th, 1000th... failure.
            // A call that does not fit its signature is the caller's mistake, told each time.
            const uint64_t n =
                reply.status == HostStatus::BadCall ? 1 : ++failures_[status + " " + what];
            // For a method that keeps throwing, n = 1 logs the message, 2 to 9 are silent and 10
            // logs the running count.
            if (n == 1) {
                lv::log("host %s: %s: %s", status.c_str(), what.c_str(), reply.message.c_str());
            } else if (isPowerOfTen(n)) {
                lv::log("host %s: %s: %llu calls so far (the last: %s)", status.c_str(),
                        what.c_str(), static_cast<unsigned long long>(n), reply.message.c_str());
            }
            // Drops any value that came with the failure, so the typed wrappers fall through to
            // their defaults.
            reply.value = {};
            break;
        }
    }
    return reply;
}

// The span points into the caller's initializer list, which outlives this call, so nothing is
// copied here. The reply is dropped: a caller that needs the status has to use call().
void Host::callStaticVoid(std::string_view classPath, std::string_view method,
                          std::string_view signature, std::initializer_list<HostValue> args,
                          HostTrace trace) {
    call({classPath, method, signature, {args.begin(), args.size()}}, HostType::Void, trace);
}

std::string Host::callStaticString(std::string_view classPath, std::string_view method,
                                   std::string_view signature,
                                   std::initializer_list<HostValue> args, HostTrace trace) {
    HostReply reply =
        call({classPath, method, signature, {args.begin(), args.size()}}, HostType::String, trace);
    // A missing or failed call leaves no string in the reply, so get_if yields null and the result
    // is empty.
    if (auto* s = std::get_if<std::string>(&reply.value)) return std::move(*s);
    return {};
}

std::int32_t Host::callStaticInt(std::string_view classPath, std::string_view method,
                                 std::string_view signature, std::initializer_list<HostValue> args,
                                 HostTrace trace) {
    HostReply reply =
        call({classPath, method, signature, {args.begin(), args.size()}}, HostType::Int, trace);
    // A real result of 0 looks the same as a call that did not happen; only call() tells them
    // apart.
    if (auto* i = std::get_if<std::int32_t>(&reply.value)) return *i;
    return 0;
}

bool Host::callStaticBool(std::string_view classPath, std::string_view method,
                          std::string_view signature, std::initializer_list<HostValue> args,
                          HostTrace trace) {
    HostReply reply =
        call({classPath, method, signature, {args.begin(), args.size()}}, HostType::Bool, trace);
    if (auto* b = std::get_if<bool>(&reply.value)) return *b;
    return false;
}

// Built on first use and shared by the whole process, so the installed backend and its failure
// counts last until uninstall, a new install or program exit.
Host& host() {
    static Host h;
    return h;
}

}  // namespace lv
