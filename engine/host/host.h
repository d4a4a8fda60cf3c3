// Calls out to the host application: static methods named by class path ("com/example/Ad"),
// method name and JNI signature. The process-wide front traces each call and hands it to the
// backend the platform installed (jni, local or record). Relies on engine/trace and the log.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace lv {

// An argument or a result. monostate is "no value" (a void call, or a call that did not happen).
using HostValue = std::variant<std::monostate, bool, std::int32_t, std::string>;

// The JNI types a host call may carry: Z, I and java/lang/String both ways, V as a result.
enum class HostType { Void, Bool, Int, String };

struct HostSignature {
    std::vector<HostType> params;
    HostType result = HostType::Void;
};

// "(ILjava/lang/String;)V" -> {Int, String} -> Void; nothing for any other type or bad syntax.
std::optional<HostSignature> parseHostSignature(std::string_view signature);

// One call, valid while it is being made.
struct HostCall {
    std::string_view classPath;
    std::string_view method;
    std::string_view signature;
    std::span<const HostValue> args;
};

enum class HostStatus {
    Ok,
    MissingClass,
    MissingMethod,
    Threw,        // the host threw; message holds what it threw
    BadCall,      // unsupported signature or arguments that do not fit it; nothing was called
    Unavailable,  // no backend, or the backend could not reach the host from this thread
};

struct HostReply {
    HostStatus status = HostStatus::Ok;
    HostValue value;      // the result of a call that returns one
    std::string message;  // why a call failed
};

// A way of reaching the host. Backends are safe to call from any thread.
class HostBackend {
  public:
    virtual ~HostBackend() = default;
    // Checks the signature and the arguments (and the result type, when one is expected), then
    // makes the call.
    HostReply call(const HostCall& call, std::optional<HostType> expectedResult = std::nullopt);

  protected:
    // Only ever handed a call whose arguments fit its parsed signature.
    virtual HostReply invoke(const HostCall& call, const HostSignature& signature) = 0;
};

// Whether a call writes its `host` trace line; the per-frame banner query is quiet.
enum class HostTrace { Traced, Quiet };

// The front the game calls. Engine thread only (it writes the trace and the log).
class Host {
  public:
    // Replaces the backend. With none (uninstall), every call reads as a missing class.
    template <class Backend>
    Backend& install(std::unique_ptr<Backend> backend) {
        Backend& ref = *backend;
        backend_ = std::move(backend);
        failures_.clear();
        return ref;
    }
    void uninstall() {
        backend_.reset();
        failures_.clear();
    }
    HostBackend* backend() const { return backend_.get(); }

    // A call that cannot be made does nothing and yields "", 0 or false. A method that the host
    // answers by throwing logs one line, then counts (a line at its 10th, 100th... throw).
    void callStaticVoid(std::string_view classPath, std::string_view method,
                        std::string_view signature, std::initializer_list<HostValue> args = {},
                        HostTrace trace = HostTrace::Traced);
    std::string callStaticString(std::string_view classPath, std::string_view method,
                                 std::string_view signature,
                                 std::initializer_list<HostValue> args = {},
                                 HostTrace trace = HostTrace::Traced);
    std::int32_t callStaticInt(std::string_view classPath, std::string_view method,
                               std::string_view signature,
                               std::initializer_list<HostValue> args = {},
                               HostTrace trace = HostTrace::Traced);
    bool callStaticBool(std::string_view classPath, std::string_view method,
                        std::string_view signature, std::initializer_list<HostValue> args = {},
                        HostTrace trace = HostTrace::Traced);

    // The general form the four above share.
    HostReply call(const HostCall& call, std::optional<HostType> expectedResult,
                   HostTrace trace = HostTrace::Traced);

  private:
    std::unique_ptr<HostBackend> backend_;
    // Failures so far by status and call ("threw CLASS METHOD SIG"), for the backend installed.
    std::unordered_map<std::string, std::uint64_t> failures_;
};

Host& host();

// "host CLASS METHOD SIG" details, arguments after the signature (strings quoted).
std::string hostTraceDetails(const HostCall& call);

}  // namespace lv
