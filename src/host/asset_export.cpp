/*
 * Writes the instrument's images, four-bit bitmaps and fonts as PNG files into one directory.
 * export_assets handles the three groups in that order and stops at the first failure, with the
 * reason in error; files written before it stay. Bitmaps and fonts are first rendered into a
 * temporary pixel buffer, and all three groups leave through write_png_argb. The images must be
 * loaded beforehand, since an undecoded one counts as a failure.
 */
#include "host/asset_export.h"

#include <cstdio>
#include <vector>

#include "core/instrument.h"
#include "gfx/fonts.h"
#include "gfx/sprites.h"
#include "host/png_io.h"

namespace orbis {
namespace {

constexpr int kSheetScale = 4;
constexpr int kSheetMargin = 4;
constexpr Pixel kSheetBackground = 0xFF202428;
constexpr Pixel kSheetText = 0xFFFFFFFF;

// Built from the same list as BitmapId, so a bitmap's id is also its index here.
const char* const kBitmapNames[] = {
#define ORBIS_BITMAP_NAME(name, file, w, rows) file,
    ORBIS_BITMAPS(ORBIS_BITMAP_NAME)
#undef ORBIS_BITMAP_NAME
};

// The leading slash lets the result be appended straight to the directory; number 7 gives
// /image_07.png.
std::string image_name(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "/image_%02d.png", n);
    return name;
}

bool export_bitmap(const Bitmap4& b, const std::string& path, std::string& error) {
    std::vector<Pixel> px(static_cast<std::size_t>(b.width) * b.rows);
    for (int r = 0; r < b.rows; ++r) {
        for (int c = 0; c < b.width; ++c) {
            const int i = r * b.width + c;
            const int v = (c & 1) != 0 ? (b.data[i / 2] & 0x0F) : (b.data[i / 2] >> 4);
            // Data row 0 is the bottom row of the picture.
            px[static_cast<std::size_t>(b.rows - 1 - r) * b.width + c] =
                (static_cast<Pixel>(v * 17) << 24) | 0x00FFFFFFu;
        }
    }
    return write_png_argb(path, px.data(), b.width, b.rows, error);
}

// The font's characters in one line at 1:1, and below it the same line enlarged.
bool export_font_sheet(const Fonts& fonts, int font, const std::string& path, std::string& error) {
    const FontDescriptor& d = fonts.font(font);
    const int text_w = fonts.font_text_width(font, d.charset);
    const int w = text_w * kSheetScale + 2 * kSheetMargin;
    const int line_h = d.height + 2;
    // Room for one plain line, one enlarged line and three margins: with line_h 12 that is 12 * 5
    // + 12 = 72 rows.
    const int h = line_h * (1 + kSheetScale) + 3 * kSheetMargin;
    // Drawn once into a scratch line exactly as wide as the text; both copies on the sheet are
    // taken from it.
    std::vector<Pixel> line(static_cast<std::size_t>(text_w) * line_h, kSheetBackground);
    fonts.font_draw_text(line.data(), text_w, line_h, font, 0, 0, kSheetText, d.charset);
    std::vector<Pixel> sheet(static_cast<std::size_t>(w) * h, kSheetBackground);
    for (int y = 0; y < line_h; ++y) {
        for (int x = 0; x < text_w; ++x) {
            const Pixel p = line[static_cast<std::size_t>(y) * text_w + x];
            sheet[static_cast<std::size_t>(y + kSheetMargin) * w + x + kSheetMargin] = p;
            // Each pixel becomes a 4 x 4 block below the plain line. With line_h 12 the enlarged
            // part starts at row 20, so pixel (2, 1) fills columns 12..15 of rows 24..27.
            for (int j = 0; j < kSheetScale; ++j)
                for (int i = 0; i < kSheetScale; ++i)
                    sheet[static_cast<std::size_t>(line_h + 2 * kSheetMargin + y * kSheetScale +
                                                   j) *
                              w +
                          kSheetMargin + x * kSheetScale + i] = p;
        }
    }
    return write_png_argb(path, sheet.data(), w, h, error);
}

}  // namespace

// Expects width * height contiguous pixels, with no gap between rows, and copies them before
// writing.
bool write_png_argb(const std::string& path, const Pixel* pixels, int width, int height,
                    std::string& error) {
    HostImage image(width, height);
    image.px.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
    return png_write_file(path, image, PngChannels::kRgba, error);
}

// For callers that need only success or failure; the message is dropped.
bool write_png_argb(const std::string& path, const Pixel* pixels, int width, int height) {
    std::string error;
    return write_png_argb(path, pixels, width, height, error);
}

bool export_assets(const Instrument& in, const std::string& dir, std::string& error) {
    for (int n = 0; n < IMG_COUNT; ++n) {
        const Sprite& s = in.sprites.sprite(n);
        const std::string path = dir + image_name(n);
        if (s.pixels == nullptr) {
            error = "cannot write " + path + ": the image was not decoded";
            return false;
        }
        if (!write_png_argb(path, s.pixels, s.width, s.height, error)) return false;
    }
    for (int id = 0; id < BMP_COUNT; ++id) {
        std::string name = kBitmapNames[id];
        // Cuts the last four characters, whatever they are, to replace the extension.
        name = dir + "/bitmap_" + name.substr(0, name.size() - 4) + ".png";
        // Also reached when the embedded strip was too short, because the Sprites constructor then
        // leaves the slot empty.
        if (in.sprites.bitmap(id).data == nullptr) {
            error = "cannot write " + name + ": the bitmap is missing";
            return false;
        }
        if (!export_bitmap(in.sprites.bitmap(id), name, error)) return false;
    }
    for (int f = 0; f < FONT_COUNT; ++f) {
        const std::string path = dir + "/font_" + std::to_string(f) + ".png";
        if (!export_font_sheet(in.fonts, f, path, error)) return false;
    }
    return true;
}

}  // namespace orbis
