// kelm-plot OUT.png [ROWS]: draws the difficulty chart of tools/difficulty from lines of "level,
// win rate (%), mean seconds to win" (tab or space separated) in the file ROWS, or on standard
// input: the win rate as
// bars against the left axis, the time to win as a line against the right one. The picture is
// written by the game's own PNG writer, its text drawn with the interface font.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Font.h"

namespace {

// Turns text rows into a chart picture held in memory and then saved as a PNG. main has ReadRows
// check the whole input before Draw starts, so a malformed row ends the run before anything is
// drawn. Draw maps rates and times to pixel positions and paints through Canvas, whose shapes and
// text all end in Blend, the one place that touches pixels. Later painting covers earlier, so the
// order of calls in Draw decides what lies on top. Rows keep their input order and are spaced by
// index, with the level number serving only as a label.
struct Row {
    int level = 0;
    double winRate = 0.0;
    double seconds = 0.0;  // 0: never won
};

struct Colour {
    std::uint8_t r, g, b;
};

constexpr Colour kInk{40, 44, 52};
constexpr Colour kGrid{222, 226, 232};
constexpr Colour kBar{70, 130, 200};
constexpr Colour kLine{230, 120, 40};

class Canvas {
public:
    Canvas(int width, int height) {
        image_.width = width;
        image_.height = height;
        // Four bytes per pixel, all 255, gives an opaque white background.
        image_.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
    }

    // Mixes c into one pixel in proportion to alpha, which must lie in 0..1 for the result to fit
    // a byte: 255 towards 40 at 0.5 gives 147.5, rounded to 148. The pixel's fourth byte is left
    // alone, so the picture stays opaque.
    void Blend(int x, int y, Colour c, float alpha) {
        // Points outside the picture are dropped here, so callers may draw across the edges
        // without clipping.
        if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
        std::uint8_t* p = &image_.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) +
                                        static_cast<std::size_t>(x)) *
                                       4];
        const auto mix = [alpha](std::uint8_t from, std::uint8_t to) {
            return static_cast<std::uint8_t>(std::lround(from + (to - from) * alpha));
        };
        p[0] = mix(p[0], c.r);
        p[1] = mix(p[1], c.g);
        p[2] = mix(p[2], c.b);
    }

    // Both corners are included and may come in either order; equal coordinates still paint one
    // pixel, which is how Draw makes its one-pixel lines.
    void Fill(int x0, int y0, int x1, int y1, Colour c) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Blend(x, y, c, 1.0f);
    }

    // A line `width` pixels thick, by stamping squares along it.
    void Line(double x0, double y0, double x1, double y1, Colour c, int width) {
        // One step per pixel of the longer axis leaves no gaps, and the added 1 keeps steps above
        // zero when both ends coincide, so the division below holds.
        const int steps = static_cast<int>(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0)))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            // The two halves round differently so that even widths come out exact: 3 covers x-1 to
            // x+1, 4 covers x-2 to x+1.
            Fill(x - width / 2, y - width / 2, x + (width - 1) / 2, y + (width - 1) / 2, c);
        }
    }

    // Text with its anchor at (x, y): ax, ay = 0 left/top, 0.5 centre, 1 right/bottom.
    void Text(const std::string& text, int x, int y, int size, Colour c, float ax = 0.0f, float ay = 0.0f) {
        const auto sprite = engine::Font::Default().Render(text, size);
        if (sprite == nullptr) return;
        const int left = x - static_cast<int>(std::lround(sprite->Width() * ax));
        const int top = y - static_cast<int>(std::lround(sprite->Height() * ay));
        const std::vector<std::uint8_t>& pixels = sprite->Pixels();
        for (int j = 0; j < sprite->Height(); ++j) {
            for (int i = 0; i < sprite->Width(); ++i) {
                // Only the sprite's alpha byte is used, as coverage; the colour comes from c.
                const std::uint8_t a =
                    pixels[(static_cast<std::size_t>(j) * static_cast<std::size_t>(sprite->Width()) +
                            static_cast<std::size_t>(i)) *
                               4 +
                           3];
                if (a > 0) Blend(left + i, top + j, c, static_cast<float>(a) / 255.0f);
            }
        }
    }

    // The reference points into the canvas, so it is valid only as long as the canvas lives.
    const engine::Image& Picture() const { return image_; }

private:
    engine::Image image_;
};

// Reads three numbers a line and throws on the first line that does not fit; anything after the
// third number is ignored. Never returns an empty list, which Draw relies on.
std::vector<Row> ReadRows(std::istream& in) {
    std::vector<Row> rows;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Blank lines are skipped but already counted, so the number in an error matches the
        // input. The \r covers files with Windows line ends.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::istringstream fields(line);
        Row row;
        // The finite checks are needed beside the ranges because NaN compares false with every
        // bound and would pass them.
        if (!(fields >> row.level >> row.winRate >> row.seconds) || !std::isfinite(row.winRate) ||
            !std::isfinite(row.seconds) || row.winRate < 0.0 || row.winRate > 100.0 || row.seconds < 0.0) {
            throw std::runtime_error("line " + std::to_string(number) +
                                     ": expected a level, a win rate from 0 to 100 and seconds, got \"" +
                                     line + "\"");
        }
        rows.push_back(row);
    }
    if (rows.empty()) throw std::runtime_error("no rows on standard input");
    return rows;
}

void Draw(const std::vector<Row>& rows, const std::string& path) {
    constexpr int kWidth = 1200;
    constexpr int kHeight = 600;
    constexpr int kLeft = 90;
    constexpr int kRight = kWidth - 90;
    constexpr int kTop = 70;
    constexpr int kBottom = kHeight - 70;
    Canvas canvas(kWidth, kHeight);

    double longest = 0.0;
    for (const Row& row : rows) longest = std::max(longest, row.seconds);
    // The time axis in five steps of a round 10, 20, 50, 100 ... seconds.
    double timeStep = 10.0;
    // Tries 1, 2 and 5 times each power of ten until five steps reach the longest time. For 130 s,
    // steps of 10 and 20 reach only 50 and 100, so 50 is taken and the axis ends at 250. Up to 50
    // s the loop never runs, so the top is never zero and yTime can divide by it.
    for (double decade = 10.0; timeStep * 5.0 < longest; decade *= 10.0) {
        for (const double round : {1.0, 2.0, 5.0}) {
            timeStep = decade * round;
            if (timeStep * 5.0 >= longest) break;
        }
    }
    const double timeTop = timeStep * 5.0;

    // Pixel rows count downwards, so values are subtracted from the bottom: a rate of 50 lands at
    // 530 - 230 = 300.
    const auto yRate = [&](double rate) { return kBottom - (kBottom - kTop) * rate / 100.0; };
    const auto yTime = [&](double seconds) { return kBottom - (kBottom - kTop) * seconds / timeTop; };
    for (int step = 0; step <= 5; ++step) {
        const int y = static_cast<int>(std::lround(yRate(step * 20.0)));
        canvas.Fill(kLeft, y, kRight, y, kGrid);
        canvas.Text(std::to_string(step * 20) + " %", kLeft - 10, y, 16, kBar, 1.0f, 0.5f);
        char seconds[32];
        // Each label is a whole multiple of timeStep, so dropping the decimals loses nothing.
        std::snprintf(seconds, sizeof seconds, "%.0f s", timeTop * step / 5.0);
        canvas.Text(seconds, kRight + 10, y, 16, kLine, 0.0f, 0.5f);
    }
    // Each row gets an equal share of the width, and its bar the middle 64 % of it. Ten rows give
    // slots of 102 pixels, the first centred at 141 with its bar from 108 to 174.
    const double slot = static_cast<double>(kRight - kLeft) / static_cast<double>(rows.size());
    const auto xMiddle = [&](std::size_t i) { return kLeft + slot * (static_cast<double>(i) + 0.5); };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int x0 = static_cast<int>(std::lround(xMiddle(i) - slot * 0.32));
        const int x1 = static_cast<int>(std::lround(xMiddle(i) + slot * 0.32));
        if (rows[i].winRate > 0.0)
            canvas.Fill(x0, static_cast<int>(std::lround(yRate(rows[i].winRate))), x1, kBottom, kBar);
        canvas.Text(std::to_string(rows[i].level), static_cast<int>(std::lround(xMiddle(i))), kBottom + 8, 16,
                    kInk, 0.5f, 0.0f);
    }
    // The time line joins the levels that were won at least once.
    const Row* last = nullptr;
    std::size_t lastIndex = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A level without a time is passed over without resetting last, so the line runs straight
        // from the level before the gap to the one after it.
        if (rows[i].seconds <= 0.0) continue;
        if (last != nullptr)
            canvas.Line(xMiddle(lastIndex), yTime(last->seconds), xMiddle(i), yTime(rows[i].seconds), kLine,
                        3);
        const int x = static_cast<int>(std::lround(xMiddle(i)));
        const int y = static_cast<int>(std::lround(yTime(rows[i].seconds)));
        canvas.Fill(x - 4, y - 4, x + 4, y + 4, kLine);
        last = &rows[i];
        lastIndex = i;
    }
    // The axes come after the grid and bars so that they stay visible where these meet them.
    canvas.Fill(kLeft, kTop, kLeft, kBottom, kInk);
    canvas.Fill(kRight, kTop, kRight, kBottom, kInk);
    canvas.Fill(kLeft, kBottom, kRight, kBottom, kInk);
    canvas.Text("Win rate (bars) and mean time to win (line) by level", kWidth / 2, 24, 22, kInk, 0.5f, 0.0f);
    canvas.Text("level", kWidth / 2, kBottom + 34, 16, kInk, 0.5f, 0.0f);
    engine::Screenshot::WritePng(path, canvas.Picture());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: kelm-plot OUT.png [ROWS] (lines of level, win rate %, mean seconds to win)\n";
        return 2;
    }
    std::vector<Row> rows;
    try {
        if (argc == 3) {
            std::ifstream file(argv[2]);
            if (!file) throw std::runtime_error(std::string("cannot read ") + argv[2]);
            rows = ReadRows(file);
        } else {
            rows = ReadRows(std::cin);
        }
    } catch (const std::exception& error) {
        std::cerr << "kelm-plot: " << error.what() << '\n';
        // Bad arguments or input exit with 2, a failure while drawing or saving with 1.
        return 2;
    }
    try {
        Draw(rows, argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "kelm-plot: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
