// The generator's registry and output: each source file adds its pictures with REGISTER_ART,
// and every file written goes through Output, which keeps the list the manifest is made from and
// refuses a name written twice (two groups drawing the same file is always a mistake).
// Relies on art.h for canvases; JPEGs are encoded by SDL2_image, PNGs by Cairo.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/images/art.h"

namespace art {

class Output {
  public:
    explicit Output(std::string dir);

    void png(const std::string& name, const Canvas& canvas);
    void jpg(const std::string& name, const Canvas& canvas, int quality = 88);
    void text(const std::string& name, const std::string& contents);
    void copy(const std::string& name, const std::string& sourcePath);

    const std::string& dir() const { return dir_; }
    // Every file written, sorted by name.
    std::vector<std::string> made() const;
    // Small copies of every picture, for the contact sheet.
    struct Thumb {
        int width = 0, height = 0;  // of the full picture
        std::shared_ptr<Canvas> image;
    };
    std::map<std::string, Thumb> thumbs() const;
    bool failed() const { return failed_; }
    void fail(const std::string& message);

  private:
    bool claim(const std::string& name);  // false when the name was written before
    void keepThumb(const std::string& name, const Canvas& canvas);

    std::string dir_;
    mutable std::mutex mutex_;
    std::vector<std::string> made_;
    std::map<std::string, Thumb> thumbs_;
    bool failed_ = false;
};

// Round glossy buttons (art.h's roundButton), each filling a square picture `side` pixels wide.
struct RoundButtonPicture {
    const char* name;
    Rgb color;
    const char* label;
};
void roundButtons(Output& out, int side, std::initializer_list<RoundButtonPicture> pictures);

using ArtFn = void (*)(Output&);

struct Entry {
    std::string group;
    ArtFn fn;
};

// The groups in the order of their names, so the run does not depend on link order.
std::vector<Entry> registered();

struct Registrar {
    Registrar(const char* group, ArtFn fn);
};

}  // namespace art

#define LV_ART_CAT2(a, b) a##b
#define LV_ART_CAT(a, b) LV_ART_CAT2(a, b)
// REGISTER_ART("level1", drawLevel1): adds a group of pictures; the function writes them through
// the Output it is given. Group names must be unique across the generator.
#define REGISTER_ART(group, fn)                                           \
    static const ::art::Registrar LV_ART_CAT(lvArtRegistrar_, __LINE__) { \
        group, fn                                                         \
    }
