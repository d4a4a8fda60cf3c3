// Builds one skeleton asset: parts drawn with Cairo and packed into a page image, the text atlas
// that names them, and the JSON of bones, slots, a default skin and animations. Output is the same
// bytes on every run (ordered JSON, fixed packing, no time stamps). Relies on Cairo, nlohmann-json.
#pragma once

#include <cairo.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace lvgen {

using Json = nlohmann::ordered_json;
using Draw = std::function<void(cairo_t*, double w, double h)>;

// Keyframes: time and values. Rotation keys use only a.
struct Key {
    double t, a, b = 0;
};

class Anim {
  public:
    Anim& rotate(const std::string& bone, const std::vector<Key>& keys);
    Anim& translate(const std::string& bone, const std::vector<Key>& keys);
    Anim& scale(const std::string& bone, const std::vector<Key>& keys);
    Anim& color(const std::string& slot, const std::vector<std::pair<double, std::string>>& keys);
    Anim& attachment(const std::string& slot,
                     const std::vector<std::pair<double, std::string>>& keys);
    Json json() const;

  private:
    Json bones_ = Json::object();
    Json slots_ = Json::object();
};

class SkeletonBuilder {
  public:
    explicit SkeletonBuilder(std::string name) : name_(std::move(name)) {}

    void bone(const std::string& name, const std::string& parent, double x, double y,
              double rotation = 0, double scaleX = 1, double scaleY = 1);
    // A slot on a bone showing one region attachment of the given pixel size at an offset from
    // the bone; the region is drawn by draw into a w x h box (y down).
    void part(const std::string& slot, const std::string& bone, double x, double y, int w, int h,
              Draw draw, const std::string& color = "ffffffff", double rotation = 0);
    // A further attachment for an existing slot (shown through attachment keys).
    void extra(const std::string& slot, const std::string& name, double x, double y, int w, int h,
               Draw draw);
    void animation(const std::string& name, const Anim& anim, double duration);

    const std::string& name() const { return name_; }
    // Writes NAME.json, NAME.atlas and NAME.png into dir; false on a write failure.
    bool write(const std::string& dir) const;

  private:
    struct Region {
        std::string name;
        int w, h;
        Draw draw;
        int x = 0, y = 0;
    };
    std::string name_;
    Json bones_ = Json::array();
    Json slots_ = Json::array();
    Json skin_ = Json::object();
    Json anims_ = Json::object();
    std::vector<Region> regions_;
};

// ---- drawing helpers shared by the catalogue ----
void setColor(cairo_t* cr, unsigned rgb, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void fillStroke(cairo_t* cr, unsigned fill, unsigned line, double width, double alpha = 1.0);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void starPath(cairo_t* cr, double cx, double cy, double r);

}  // namespace lvgen
