// The desktop program's entry: the command line made into a run (flags and script), and the
// run played. Relies on the session (game_session.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/options.h"
#include "platform/script.h"

// The flags and, when one is named, the script (its recorded flags first, the command line's
// after them). An exit status when the program ends here (help, version, a bad flag or script).
std::optional<int> prepareRun(const std::vector<std::string>& args, RunnerOptions& options,
                              Script& script);

// The whole desktop program: flags, then a window or a headless script. Returns the exit status.
int runLumivale(int argc, char** argv);
