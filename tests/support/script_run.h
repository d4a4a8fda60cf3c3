// Plays a scenario script through the built runner, headless, as a person would run it, and
// reads back its trace: the end-to-end tests of the scenarios share it. The runner's path comes
// from LV_RUNNER and the scripts from LV_SOURCE_DIR, both set by CTest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace lv::test {

struct TraceLine {
    double time = 0;
    std::string kind, details;
};

class ScriptRun {
  public:
    static constexpr size_t npos = size_t(-1);

    // Plays `script` (relative to the source folder, or an absolute path) with `flags` added to
    // the command line, in
    // a new temporary data folder that lives as long as this object.
    explicit ScriptRun(const std::string& script, const std::string& flags = "");
    ~ScriptRun();
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    int status() const { return status_; }  // the runner's exit status; -1 when it did not run
    const std::filesystem::path& dir() const { return dir_; }
    const std::vector<TraceLine>& lines() const { return lines_; }
    // What the runner wrote on standard error.
    std::string errors() const;
    // Index of the first line at or after `from` of that kind whose details start with `text`.
    size_t find(const std::string& kind, const std::string& text, size_t from = 0) const;
    // Indexes of every such line from `from` up to (not including) `to`.
    std::vector<size_t> all(const std::string& kind, const std::string& text, size_t from = 0,
                            size_t to = npos) const;
    // The first dump line at or after `from` whose details contain every one of `parts`.
    size_t findNode(std::initializer_list<std::string> parts, size_t from = 0) const;

  private:
    std::filesystem::path dir_;
    int status_ = -1;
    std::vector<TraceLine> lines_;
};

std::vector<TraceLine> parseTrace(const std::string& text);
// Index of the first of `lines` at or after `from` of that kind whose details start with `text`;
// ScriptRun::npos when none.
size_t findLine(const std::vector<TraceLine>& lines, const std::string& kind,
                const std::string& text, size_t from = 0);
// Width and height from a PNG's header; zero when the file is no PNG.
std::pair<uint32_t, uint32_t> pngSize(const std::filesystem::path& file);

}  // namespace lv::test
