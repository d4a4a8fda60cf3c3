// What the desktop runner asks of the process and the machine around the game: where the
// program's assets and the player's data live, folders made for the files a flag names, a quiet
// sound library, the stop signals and the memory report of --rounds. Relies on POSIX and glibc.
#pragma once

#include <string>

// A build with the leak checker tears everything down before it exits, so that whatever is
// left over is a leak. Other builds leave that to the system at the end of a headless run:
// closing the GL driver (its threads, its libraries) and the sound device took about a tenth
// of a one-frame run.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTearDownAtExit = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kTearDownAtExit = true;
#else
constexpr bool kTearDownAtExit = false;
#endif
#else
constexpr bool kTearDownAtExit = false;
#endif

// The build keeps the assets beside the program; an install keeps them in the data folder of
// its prefix (bin/lumivale, share/lumivale/assets).
std::string defaultAssetDir();
// The player's data folder of a window run: $XDG_DATA_HOME/lumivale, else under the home folder.
std::string userDataDir();
// A file a flag names may sit in folders that do not exist yet (out/demo/trace.txt on a fresh
// clone): they are made, as a shell's user would expect.
bool makeParentFolders(const std::string& file, std::string& error);
// Without a sound card the ALSA library prints a line to standard error for every device SDL
// tries, before the audio backend says once that it plays silence: its handler is made quiet.
void quietenAlsa();

// A line on standard error that says why a run failed or what in it did. In a browser it goes
// to the console as an error, while the other lines of standard error are information there.
void sayError(const std::string& what);

// SIGINT or SIGTERM, once one has come. Headless, SDL's own handlers would only queue a quit
// event that nobody polls; ours are installed before SDL starts, so SDL keeps them, and the
// session ends between two frames with everything written. A watchdog thread ends the process
// with the signal's status (128 + the signal) when no frame has ended within 0.75 s of
// the signal: a frame that never ends does not make the process deaf to it.
void catchStopSignals();
// The stop signal that came, or 0. Asked between frames: a signal seen here stands the watchdog
// down, and the run ends its own way.
int stopSignalCaught();

// The peak and the present resident memory of the process, on standard error: never in the
// trace, which stays a pure function of the run.
void reportMemory(int round, int rounds);
