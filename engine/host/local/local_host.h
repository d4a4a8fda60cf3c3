// The in-process host: handlers registered by class path, method name and signature stand in
// for the host's static methods (the desktop runner registers its stand-in host here). A call
// with no handler is missing, as it would be in a JVM without that class or method.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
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
    using KeyView = std::tuple<std::string_view, std::string_view, std::string_view>;
    // Compares keys and views of names alike, so that a call is found without building strings
    // (the banner height is asked for every frame). Both sides are turned into views: comparing
    // a tuple of strings with a tuple of views directly is not portable across libraries.
    struct KeyLess {
        using is_transparent = void;
        static KeyView view(const Key& k) {
            return {std::get<0>(k), std::get<1>(k), std::get<2>(k)};
        }
        static const KeyView& view(const KeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return view(a) < view(b);
        }
    };
    mutable std::mutex mutex_;
    // Ordered, so that a class path can be looked for without building a key.
    std::map<Key, Handler, KeyLess> handlers_;
};

}  // namespace lv
