// Recording host: every call is kept in arrival order under one lock.
#include "engine/host/record/record_host.h"

namespace lv {

// Calls are logged by invoke and answered from the results set beforehand, falling back to a
// default for the signature's result type. Readers get a copy of the log, so it can be examined
// while other threads go on calling. Clearing drops the log but keeps the set results and the
// default text.
std::vector<RecordedHostCall> RecordHost::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

size_t RecordHost::count(std::string_view method) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const RecordedHostCall& c : calls_) n += c.method == method;
    return n;
}

void RecordHost::clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

void RecordHost::setResult(std::string classPath, std::string method, HostValue value) {
    std::lock_guard lock(mutex_);
    results_[{std::move(classPath), std::move(method)}] = std::move(value);
}

void RecordHost::setDefaultString(std::string text) {
    std::lock_guard lock(mutex_);
    defaultString_ = std::move(text);
}

HostReply RecordHost::invoke(const HostCall& call, const HostSignature& signature) {
    std::lock_guard lock(mutex_);
    // Names and arguments are copied into the record, so it does not depend on the caller's
    // storage.
    calls_.push_back({std::string(call.classPath),
                      std::string(call.method),
                      std::string(call.signature),
                      {call.args.begin(), call.args.end()}});
    // The signature is not part of the key: overloads share one answer, and it is returned as set,
    // even if its type differs from signature.result.
    auto it = results_.find(std::pair{std::string(call.classPath), std::string(call.method)});
    if (it != results_.end()) return {HostStatus::Ok, it->second, {}};
    switch (signature.result) {
        case HostType::String:
            return {HostStatus::Ok, defaultString_, {}};
        case HostType::Int:
            return {HostStatus::Ok, std::int32_t{0}, {}};
        case HostType::Bool:
            return {HostStatus::Ok, false, {}};
        case HostType::Void:
            break;
    }
    return {};
}

}  // namespace lv
