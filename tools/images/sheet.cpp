// Lays the thumbnails Output kept onto a grid, ten to a row, in name order.
#include "tools/images/sheet.h"

#include <cstdio>

namespace art {

// Paints the thumbnails that out.thumbs() returns onto one canvas and writes it as a PNG. Each
// picture goes through the same steps in its own cell: a checkerboard cut to its size, the
// picture, a thin frame, then its name and dimensions. The result is true only when cairo reports
// the file as written.
bool writeContactSheet(const Output& out, const std::string& file) {
    const auto thumbs = out.thumbs();
    const int cols = 10, cellW = 170, cellH = 150, pad = 10;
    // Rounds up, so 21 thumbnails take (21 + 9) / 10 = 3 rows; with none, the max below still
    // leaves room for one empty row.
    const int rows = static_cast<int>((thumbs.size() + cols - 1) / cols);
    Canvas sheet(cols * cellW + pad, std::max(1, rows) * cellH + pad);
    sheet.flood(hex(0xFAF3E8));
    int i = 0;
    for (const auto& [name, t] : thumbs) {
        const double x = pad + (i % cols) * cellW, y = pad + (i / cols) * cellH;
        const double tw = t.image->width(), th = t.image->height();
        const double ox = x + (150 - tw) / 2, oy = y + (112 - th) / 2;
        for (int cy = 0; cy < th; cy += 8)
            for (int cx = 0; cx < tw; cx += 8)
                sheet.rect(ox + cx, oy + cy, std::min(8.0, tw - cx), std::min(8.0, th - cy))
                    .fill(((cx + cy) / 8) % 2 ? hex(0xD0D0D0) : hex(0xF4F4F4))
                    .clear();
        sheet.draw(*t.image, ox, oy, tw, th);
        sheet.rect(ox - 0.5, oy - 0.5, tw + 1, th + 1).stroke(hex(0x999999), 1).clear();
        double size = sheet.fitText(name, Font::Sans, 11, 158);
        sheet.text(name, Font::Sans, size, x + 75, y + 122, pal::ink);
        char dims[32];
        std::snprintf(dims, sizeof dims, "%d x %d", t.width, t.height);
        sheet.text(dims, Font::Sans, 10, x + 75, y + 136, hex(0x7A6A5A));
        ++i;
    }
    cairo_surface_flush(sheet.surface());
    return cairo_surface_write_to_png(sheet.surface(), file.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace art
