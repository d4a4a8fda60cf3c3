// The recording host for tests: keeps every call it is handed, answers string calls with a
// text set per method (or a default), int and bool calls likewise, and void calls with nothing.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/host/host.h"

namespace lv {

struct RecordedHostCall {
    std::string classPath;
    std::string method;
    std::string signature;
    std::vector<HostValue> args;
};

class RecordHost final : public HostBackend {
  public:
    std::vector<RecordedHostCall> calls() const;
    // Calls of one method name, whatever its class.
    size_t count(std::string_view method) const;
    void clear();

    // The answer to calls of one method; without one, string calls get the default text.
    void setResult(std::string classPath, std::string method, HostValue value);
    void setDefaultString(std::string text);

  protected:
    HostReply invoke(const HostCall& call, const HostSignature& signature) override;

  private:
    mutable std::mutex mutex_;
    std::vector<RecordedHostCall> calls_;
    std::map<std::pair<std::string, std::string>, HostValue, std::less<>> results_;
    std::string defaultString_;
};

}  // namespace lv
