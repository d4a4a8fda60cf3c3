// In-process host handlers. The handler runs outside the lock, so it may itself call the host.
#include "engine/host/local/local_host.h"

#include <exception>

namespace lv {

// Handlers live in a map keyed by class path, method and signature, and invoke answers each call
// by finding the exact key and running what it holds. Adding under an existing key replaces the
// handler. Changes and lookups take the same mutex, so handlers may be swapped while other threads
// call.
void LocalHost::add(std::string classPath, std::string method, std::string signature,
                    Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[Key{std::move(classPath), std::move(method), std::move(signature)}] =
        std::move(handler);
}

void LocalHost::remove(const std::string& classPath, const std::string& method,
                       const std::string& signature) {
    std::lock_guard lock(mutex_);
    handlers_.erase(Key{classPath, method, signature});
}

void LocalHost::clear() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
}

HostReply LocalHost::invoke(const HostCall& call, const HostSignature&) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        auto it = handlers_.find(KeyView{call.classPath, call.method, call.signature});
        if (it == handlers_.end()) {
            // A class is present when any of its methods is.
            auto first = handlers_.lower_bound(KeyView{call.classPath, "", ""});
            // Empty names sort first, so lower_bound gives this class's first handler if it has
            // one, else a later class's or the end; hence both tests.
            const bool classKnown =
                first != handlers_.end() && std::get<0>(first->first) == call.classPath;
            return {classKnown ? HostStatus::MissingMethod : HostStatus::MissingClass, {}, {}};
        }
        // Copied, so a remove or clear during the call cannot destroy the running function.
        handler = it->second;
    }
    try {
        return {HostStatus::Ok, handler(call.args), {}};
    } catch (const std::exception& e) {
        return {HostStatus::Threw, {}, e.what()};
    } catch (...) {
        return {HostStatus::Threw, {}, "unknown exception"};
    }
}

}  // namespace lv
