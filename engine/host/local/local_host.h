// The in-process host: handlers registered by class path, method name and signature stand in
// for the host's static methods (the desktop runner registers its stand-in host here). A call
// with no handler is missing, as it would be in a JVM without that class or method.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "engine/host/host.h"

namespace lv {

class LocalHost final : public HostBackend {
  public:
    // Called with arguments that fit the signature. The result should be of the signature's
    // type (anything else reads as "", 0 or false); a C++ exception thrown out of it counts as
    // the host throwing.
    using Handler = std::function<HostValue(std::span<const HostValue> args)>;

    void add(std::string classPath, std::string method, std::string signature, Handler handler);
    void remove(const std::string& classPath, const std::string& method,
                const std::string& signature);
    void clear();

  protected:
    HostReply invoke(const HostCall& call, const HostSignature& signature) override;

  private:
    using Key = std::tuple<std::string, std::string, std::string>;
    mutable std::mutex mutex_;
    // Ordered, so that a class path can be looked for without building a key.
    std::map<Key, Handler, std::less<>> handlers_;
};

}  // namespace lv
