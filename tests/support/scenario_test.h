// The fixture of the scenario tests: one headless run of a script through the built runner,
// shared by every test of the suite, and the trace queries they read it with. A suite names its
// script, and its flags when it wants others than the default: drawing only the frames its
// screenshots take, which gives the trace and the pictures of a run that draws every frame, many
// times faster (a suite that takes no picture may ask for --no-draw).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace lv::test {

inline constexpr const char* kShotsOnly = "--draw-shots-only";

// Suite is the test class itself, which gives `static constexpr const char* kScript` and may give
// `kFlags`: class Level6RunTest : public ScenarioTest<Level6RunTest> { ... }.
template <class Suite>
class ScenarioTest : public ::testing::Test {
  protected:
    static constexpr const char* kFlags = kShotsOnly;
    static constexpr size_t npos = ScriptRun::npos;

    static void SetUpTestSuite() {
        run_ = std::make_unique<ScriptRun>(Suite::kScript, Suite::kFlags);
    }
    static void TearDownTestSuite() { run_.reset(); }

    static const ScriptRun& run() { return *run_; }
    static const std::vector<TraceLine>& lines() { return run_->lines(); }
    static double timeOf(size_t line) { return run_->lines()[line].time; }
    static size_t find(const std::string& kind, const std::string& text, size_t from = 0) {
        return run_->find(kind, text, from);
    }
    static std::vector<size_t> all(const std::string& kind, const std::string& text,
                                   size_t from = 0, size_t to = npos) {
        return run_->all(kind, text, from, to);
    }
    static int count(const std::string& kind, const std::string& text, size_t from = 0,
                     size_t to = npos) {
        return int(all(kind, text, from, to).size());
    }
    static size_t findNode(std::initializer_list<std::string> parts, size_t from = 0) {
        return run_->findNode(parts, from);
    }
    // Whether line `i`'s details contain `text`.
    static bool contains(size_t i, const std::string& text) {
        return run_->lines()[i].details.find(text) != std::string::npos;
    }

  private:
    static inline std::unique_ptr<ScriptRun> run_;
};

}  // namespace lv::test
