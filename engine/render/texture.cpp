// Textures: their opaque box and cover rectangles, the CPU copy of their texels, the placeholder
// for missing images; decoding is image_decode.cpp's. What a backend makes of a texture is its
// own.
#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/render/image_decode.h"

namespace lv {

RefPtr<Texture> Texture::make(std::string name, Source source) {
    RefPtr<Texture> t(new Texture());
    t->release();  // the handle's reference is the only one
    t->name_ = std::move(name);
    t->source_ = source;
    return t;
}

RefPtr<Texture> Texture::fromPixels(int width, int height, const uint8_t* rgba, std::string name) {
    RefPtr<Texture> t = make(std::move(name), Source::Pixels);
    t->updatePixels(width, height, rgba);
    return t;
}

RefPtr<Texture> Texture::fromDecodedFile(std::string name, int width, int height,
                                         std::vector<uint8_t> rgba, const CoverTuning& cover) {
    RefPtr<Texture> t = make(std::move(name), Source::File);
    t->width_ = width;
    t->height_ = height;
    t->pixels_ = std::move(rgba);
    t->findOpaqueRect();
    // Pictures from files only: a sprite shows them whole, where leaving out empty blocks pays;
    // glyph atlases change often and draw letter by letter.
    t->findCoverRects(cover);
    return t;
}

RefPtr<Texture> Texture::fromFileFacts(std::string name, int width, int height,
                                       const Rect& opaque) {
    RefPtr<Texture> t = make(std::move(name), Source::File);
    t->width_ = width;
    t->height_ = height;
    t->opaqueRect_ = opaque;
    t->opaqueKnown_ = true;
    return t;
}

RefPtr<Texture> Texture::placeholder(std::string name) {
    RefPtr<Texture> t = make(std::move(name), Source::Pixels);
    t->placeholder_ = true;
    t->width_ = t->height_ = kPlaceholderSize;
    t->pixels_.resize(static_cast<size_t>(kPlaceholderSize) * kPlaceholderSize * 4);
    for (size_t i = 0; i < t->pixels_.size(); i += 4) {
        t->pixels_[i + 0] = 255;
        t->pixels_[i + 1] = 0;
        t->pixels_[i + 2] = 255;
        t->pixels_[i + 3] = 255;
    }
    return t;
}

RefPtr<Texture> Texture::drawnTarget(int width, int height) {
    RefPtr<Texture> t = make("render target", Source::Drawn);
    t->width_ = width;
    t->height_ = height;
    return t;
}

uint64_t Texture::newContentId() {
    static uint64_t next = 0;
    return ++next;
}

void Texture::updatePixels(int width, int height, const uint8_t* rgba) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(rgba, rgba + static_cast<size_t>(width_) * height_ * 4);
    source_ = Source::Pixels;
    contentChanged();
    findOpaqueRect();
}

const std::vector<uint8_t>& Texture::pixels() {
    if (source_ == Source::File && pixels_.empty()) {
        // Let go after an upload (or never kept, without a drawing backend): decoded again.
        int w = 0, h = 0;
        if (!decodeImage(name_, w, h, pixels_) || w != width_ || h != height_) {
            pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
        }
    }
    return pixels_;
}

void Texture::pixelsUploaded() {
    if (source_ == Source::File) {
        pixels_.clear();
        pixels_.shrink_to_fit();
    }
}

void Texture::findOpaqueRect() {
    // A texel counts when any of its bytes is non-zero: for premultiplied pixels that is alpha
    // above 0, and pixels that break the rule (colour at alpha 0) still draw what they hold.
    const size_t pitch = static_cast<size_t>(width_) * 4;
    opaqueRect_ = boxOfShowingTexels(
        width_, height_, 4, [&](int y) { return pixels_.data() + y * pitch; },
        [](const uint8_t* texel) {
            uint32_t bytes;
            std::memcpy(&bytes, texel, 4);
            return bytes != 0;
        });
    opaqueKnown_ = true;
    solid_ = !pixels_.empty();
    for (size_t i = 3; i < pixels_.size() && solid_; i += 4) solid_ = pixels_[i] == 255;
}

void Texture::findCoverRects(const CoverTuning& tuning) {
    coverRects_.clear();
    coverCells_.clear();
    coverColumns_ = coverCell_ = 0;
    // Blocks of block × block texels; pictures of fewer texels than the least are left whole.
    const int block = tuning.block;
    if (block <= 0 || solid_ || width_ * height_ < tuning.leastTexels ||
        opaqueRect_.size.width <= 0) {
        return;
    }
    const int bw = (width_ + block - 1) / block, bh = (height_ + block - 1) / block;
    // Each block's box of texels that show (x0 > x1 when none).
    struct Box {
        int x0 = std::numeric_limits<int>::max(), y0 = std::numeric_limits<int>::max();
        int x1 = -1, y1 = -1;
    };
    std::vector<Box> boxes(static_cast<size_t>(bw) * bh);
    for (int y = 0; y < height_; ++y) {
        const auto* row =
            reinterpret_cast<const uint8_t*>(pixels_.data()) + static_cast<size_t>(y) * width_ * 4;
        for (int bx = 0; bx < bw; ++bx) {
            const int from = bx * block, to = std::min(width_, from + block);
            int first = -1, last = -1;
            for (int x = from; x < to; ++x) {
                uint32_t bytes;
                std::memcpy(&bytes, row + static_cast<size_t>(x) * 4, 4);
                if (bytes != 0) {
                    if (first < 0) first = x;
                    last = x;
                }
            }
            if (first < 0) continue;
            Box& b = boxes[static_cast<size_t>(y / block) * bw + bx];
            b.x0 = std::min(b.x0, first);
            b.x1 = std::max(b.x1, last);
            b.y0 = std::min(b.y0, y);
            b.y1 = y;
        }
    }
    // A block is needed when a texel that shows lies within one texel of it: a linear sample
    // there still reads it.
    std::vector<uint8_t> needed(boxes.size(), 0);
    for (const Box& b : boxes) {
        if (b.x1 < 0) continue;
        const int bx0 = std::max(0, (b.x0 - 1) / block), bx1 = std::min(bw - 1, (b.x1 + 1) / block);
        const int by0 = std::max(0, (b.y0 - 1) / block), by1 = std::min(bh - 1, (b.y1 + 1) / block);
        for (int by = by0; by <= by1; ++by) {
            for (int bx = bx0; bx <= bx1; ++bx) needed[static_cast<size_t>(by) * bw + bx] = 1;
        }
    }
    // The cells of a turned draw, each two blocks a side; at most as many as 16-bit vertex
    // numbers reach, four a cell.
    const int cw = (bw + 1) / 2, ch = (bh + 1) / 2;
    if (cw * ch <= 16383) {
        std::vector<uint8_t> cells(static_cast<size_t>(cw) * ch, 0);
        size_t count = 0;
        for (int by = 0; by < bh; ++by) {
            for (int bx = 0; bx < bw; ++bx) {
                uint8_t& cell = cells[static_cast<size_t>(by / 2) * cw + bx / 2];
                if (needed[static_cast<size_t>(by) * bw + bx] && !cell) cell = 1, ++count;
            }
        }
        if (count <= 0.8 * cells.size()) {
            coverCells_ = std::move(cells);
            coverColumns_ = cw;
            coverCell_ = 2 * block;
        }
    }
    // Runs of needed blocks along each row of blocks; a run the row above had too grows down.
    struct Open {
        int bx0, bx1, by0, by1;
    };
    std::vector<Open> done, open, next;
    for (int by = 0; by < bh; ++by) {
        next.clear();
        for (int bx = 0; bx < bw;) {
            if (!needed[static_cast<size_t>(by) * bw + bx]) {
                ++bx;
                continue;
            }
            int end = bx;
            while (end < bw && needed[static_cast<size_t>(by) * bw + end]) ++end;
            auto same = std::find_if(open.begin(), open.end(),
                                     [&](const Open& o) { return o.bx0 == bx && o.bx1 == end; });
            if (same != open.end()) {
                next.push_back({bx, end, same->by0, by + 1});
                open.erase(same);
            } else {
                next.push_back({bx, end, by, by + 1});
            }
            bx = end;
        }
        done.insert(done.end(), open.begin(), open.end());
        open.swap(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    float covered = 0;
    for (const Open& o : done) {
        const float x0 = static_cast<float>(o.bx0 * block), y0 = static_cast<float>(o.by0 * block);
        const float x1 = static_cast<float>(std::min(width_, o.bx1 * block));
        const float y1 = static_cast<float>(std::min(height_, o.by1 * block));
        coverRects_.emplace_back(x0, y0, x1 - x0, y1 - y0);
        covered += (x1 - x0) * (y1 - y0);
    }
    // Worth more quads only when they leave out a good part of the opaque box.
    if (coverRects_.size() > tuning.mostRects ||
        covered > tuning.mostShare * opaqueRect_.size.width * opaqueRect_.size.height) {
        coverRects_.clear();
    }
}

}  // namespace lv
