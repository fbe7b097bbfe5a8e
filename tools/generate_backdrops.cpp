// Makes the fifteen built-in montage backdrops, BackDrop1 to BackDrop15, and a
// contact sheet of them: soft studio gradients, paper, bokeh, skies, a beach
// horizon, a dark vignette, pastel washes and concrete. Everything is drawn
// from fixed seeds, so a run makes the same pictures.
//
//   generate_backdrops OUTPUT_FOLDER CONTACT_SHEET.jpg

#include <QImage>
#include <QString>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// The drawing helpers build their matrices at this size. mix() and grain() work pixel by pixel, so
// an input of another size would make them fail.
const cv::Size kSize(1920, 1280);
using Colour = cv::Vec3f; // B, G, R in 0..1, as OpenCV writes them

// Takes the usual red, green, blue order with 0..255 values and stores it reversed as B, G, R. The
// literals below can then be read as ordinary RGB, while OpenCV and the JPEG writer get the order
// they expect.
Colour rgb(int r, int g, int b) {
    return Colour(b / 255.0f, g / 255.0f, r / 255.0f);
}

// Smooth noise in 0..1: octaves of random grids enlarged with cubic
// interpolation, each finer one weaker.
cv::Mat fractalNoise(uint64_t seed, int coarsest, int octaves, double persistence) {
    // One generator serves the octaves in turn, so the finer grids depend on how many numbers the
    // coarser ones drew. Changing `coarsest` changes the whole pattern, even with the same seed.
    cv::RNG rng(seed);
    cv::Mat sum(kSize, CV_32F, cv::Scalar(0));
    double amplitude = 1.0, total = 0.0;
    int cells = coarsest;
    for (int o = 0; o < octaves; ++o, cells *= 2, amplitude *= persistence) {
        // The grid keeps the picture's proportions so that blotches come out about as wide as
        // high. With 64 cells across it has 64 * 1280 / 1920 = 42 rows; with 2 cells the division
        // gives 1 and the minimum of 2 rows applies.
        cv::Mat grid(std::max(2, cells * kSize.height / kSize.width), cells, CV_32F);
        rng.fill(grid, cv::RNG::UNIFORM, 0.0, 1.0);
        cv::Mat big;
        cv::resize(grid, big, kSize, 0, 0, cv::INTER_CUBIC);
        sum += big * amplitude;
        total += amplitude;
    }
    sum /= total;
    // Averaged octaves bunch around the middle, and cubic interpolation can overshoot the grid's
    // values. Stretching the result to exactly 0..1 lets callers set thresholds such as 0.35
    // without knowing the octave count.
    cv::normalize(sum, sum, 0.0, 1.0, cv::NORM_MINMAX);
    return sum;
}

// Per-pixel mix of two colour images by `t` (0..1).
cv::Mat mix(const cv::Mat& a, const cv::Mat& b, const cv::Mat& t) {
    cv::Mat t3;
    // A colour image has three channels and `t` has one, so the weight is copied into each channel
    // before multiplying. A weight of 0 gives `a`, 1 gives `b`.
    cv::merge(std::vector<cv::Mat>(3, t), t3);
    return a.mul(cv::Scalar::all(1.0) - t3) + b.mul(t3);
}

cv::Mat filled(const Colour& c) {
    return cv::Mat(kSize, CV_32FC3, cv::Scalar(c[0], c[1], c[2]));
}

// 0 at the centre (cx, cy in 0..1) to 1 at the farthest corner.
cv::Mat radialDistance(double cx, double cy, double stretch = 1.0) {
    // Distances are measured in picture diagonals and scaled by 1.6, so values reach 1 at 0.625 of
    // a diagonal and are clipped beyond it. Around the middle of the picture a corner lies half a
    // diagonal away and gets 0.8. A `stretch` above 1 shrinks horizontal distances, which widens
    // the shape into an ellipse.
    cv::Mat d(kSize, CV_32F);
    const double diagonal = std::hypot(kSize.width, kSize.height);
    for (int y = 0; y < d.rows; ++y)
        for (int x = 0; x < d.cols; ++x)
            d.at<float>(y, x) =
                float(std::hypot((x - cx * kSize.width) / stretch, y - cy * kSize.height) /
                      diagonal * 1.6);
    cv::min(d, 1.0, d);
    return d;
}

// 0 at the top to 1 at the bottom.
cv::Mat verticalRamp() {
    cv::Mat ramp(kSize, CV_32F);
    // Dividing by rows - 1 makes the last row exactly 1, so the bottom colour is reached in full.
    for (int y = 0; y < ramp.rows; ++y)
        ramp.row(y).setTo(float(y) / float(ramp.rows - 1));
    return ramp;
}

cv::Mat grain(cv::Mat image, uint64_t seed, double strength) {
    cv::Mat noise(kSize, CV_32FC3);
    // The noise is centred on 0, so the average brightness stays the same. It can push values
    // slightly outside 0..1, which to8Bit() clips. The makers add it last, since a later blur
    // would smooth it away.
    cv::RNG(seed).fill(noise, cv::RNG::NORMAL, 0.0, strength);
    return image + noise;
}

cv::Mat studio(const Colour& centre, const Colour& edge, double cx, double cy, uint64_t seed) {
    cv::Mat t = radialDistance(cx, cy, 1.3);
    // A power above 1 holds the centre colour for longer: a distance of 0.5 becomes a weight of
    // about 0.38.
    cv::pow(t, 1.4, t);
    return grain(mix(filled(centre), filled(edge), t), seed, 0.006);
}

cv::Mat paper(uint64_t seed) {
    const cv::Mat fibres = fractalNoise(seed, 64, 4, 0.6);
    cv::Mat streaks(kSize, CV_32F);
    cv::RNG(seed + 1).fill(streaks, cv::RNG::UNIFORM, 0.0, 1.0);
    // Blurring far more across than down turns the random dots into horizontal streaks. It also
    // averages them towards 0.5, so the next step spreads them over 0..1 again before they are
    // weighed against the fibres.
    cv::GaussianBlur(streaks, streaks, cv::Size(), 9.0, 0.7);
    cv::normalize(streaks, streaks, 0.0, 1.0, cv::NORM_MINMAX);
    const cv::Mat t = fibres * 0.6 + streaks * 0.4;
    cv::Mat image = mix(filled(rgb(236, 230, 218)), filled(rgb(214, 205, 190)), t);
    cv::Mat vignette = radialDistance(0.5, 0.5);
    cv::pow(vignette, 2.0, vignette);
    return grain(mix(image, filled(rgb(190, 180, 165)), vignette * 0.5), seed + 2, 0.01);
}

cv::Mat bokeh(const Colour& dark, const Colour& glow, const std::vector<Colour>& lights,
              uint64_t seed) {
    // `glow` is the colour at the centre and `dark` the one at the edges, the reverse of the
    // parameter order.
    cv::Mat image = mix(filled(glow), filled(dark), radialDistance(0.45, 0.55));
    cv::RNG rng(seed);
    for (int i = 0; i < 45; ++i) {
        cv::Mat layer(kSize, CV_32FC3, cv::Scalar::all(0));
        // Position, radius, colour and strength come from the same generator, so adding or
        // removing a draw here changes the lights that follow.
        const cv::Point centre(rng.uniform(0, kSize.width), rng.uniform(0, kSize.height));
        const int radius = rng.uniform(30, 150);
        // The upper bound of uniform() is excluded, so the index stays inside `lights`, which must
        // not be empty.
        const Colour c = lights[size_t(rng.uniform(0, int(lights.size())))];
        cv::circle(layer, centre, radius, cv::Scalar(c[0], c[1], c[2]), cv::FILLED, cv::LINE_AA);
        // A bright rim and a soft body, as out-of-focus lights look.
        cv::circle(layer, centre, radius, cv::Scalar(c[0], c[1], c[2]) * 0.4, 3, cv::LINE_AA);
        // Larger discs get softer edges: a radius of 50 is blurred with sigma 4, a radius of 100
        // with sigma 6.
        cv::GaussianBlur(layer, layer, cv::Size(), 2.0 + radius * 0.04);
        // Lights are added, not mixed, so overlapping ones brighten each other. Sums above 1 are
        // clipped when the picture is converted to 8 bits.
        image += layer * rng.uniform(0.12, 0.35);
    }
    cv::GaussianBlur(image, image, cv::Size(), 1.5);
    return grain(image, seed + 1, 0.008);
}

cv::Mat sky(const Colour& top, const Colour& bottom, const Colour& cloud, uint64_t seed,
            double cover) {
    cv::Mat ramp = verticalRamp();
    // A power below 1 brings the bottom colour in earlier: halfway down, its weight is about 0.57
    // instead of 0.5.
    cv::pow(ramp, 0.8, ramp);
    cv::Mat image = mix(filled(top), filled(bottom), ramp);
    cv::Mat clouds = fractalNoise(seed, 4, 7, 0.55);
    // Thresholded softly: clear sky between cloud banks.
    clouds = (clouds - (1.0 - cover)) / cover;
    // Clip before the power below: for a fractional exponent OpenCV uses the absolute value, so
    // negative clear-sky values would turn into clouds. With a `cover` of 0.45, noise up to 0.55
    // gives clear sky, 0.775 gives 0.5 and 1 gives full cloud. `cover` must be above 0, as it is a
    // divisor.
    cv::max(clouds, 0.0, clouds);
    cv::min(clouds, 1.0, clouds);
    cv::pow(clouds, 0.8, clouds);
    // Even the densest cloud lets 15 percent of the sky colour through.
    return mix(image, filled(cloud), clouds * 0.85);
}

cv::Mat beach(uint64_t seed) {
    // Multiplying before dividing keeps the integer arithmetic from giving 0. The horizon falls on
    // row 576 and the shore on row 870.
    const int horizon = kSize.height * 45 / 100;
    const int shore = kSize.height * 68 / 100;
    // The sky is drawn over the whole picture, and the loop then replaces the rows from the
    // horizon down. Foam and haze have to follow the loop, which would overwrite them.
    cv::Mat image = sky(rgb(120, 170, 220), rgb(220, 232, 240), rgb(250, 250, 252), seed, 0.5);
    const cv::Mat ripples = fractalNoise(seed + 1, 48, 4, 0.5);
    const cv::Mat sand = fractalNoise(seed + 2, 96, 4, 0.6);
    for (int y = horizon; y < kSize.height; ++y) {
        for (int x = 0; x < kSize.width; ++x) {
            Colour c;
            if (y < shore) {
                const float depth = float(y - horizon) / float(shore - horizon);
                c = rgb(40, 105, 150) * (1 - depth) + rgb(90, 170, 180) * depth;
                // Subtracting 0.5 makes the noise lighten and darken equally, by up to 0.04 here
                // and 0.03 on the sand.
                c += Colour::all(0.08f * (ripples.at<float>(y, x) - 0.5f));
            } else {
                const float t = float(y - shore) / float(kSize.height - shore);
                c = rgb(226, 205, 165) * (1 - t) + rgb(200, 176, 136) * t;
                c += Colour::all(0.06f * (sand.at<float>(y, x) - 0.5f));
            }
            image.at<Colour>(y, x) = c;
        }
    }
    // Foam where the sea meets the sand, and haze on the horizon.
    cv::Mat foam(kSize, CV_32F, cv::Scalar(0));
    for (int x = 0; x < kSize.width; ++x) {
        // Two sine waves of different lengths bend the foam line by up to 16 pixels either way, so
        // its repetition is hard to see.
        const int edge = shore + int(10 * std::sin(x * 0.004) + 6 * std::sin(x * 0.013));
        cv::line(foam, {x, edge - 4}, {x, edge + 3}, 1.0);
    }
    cv::GaussianBlur(foam, foam, cv::Size(), 3.0);
    image = mix(image, filled(rgb(245, 248, 248)), foam * 0.8);
    cv::Mat haze(kSize, CV_32F, cv::Scalar(0));
    cv::line(haze, {0, horizon}, {kSize.width, horizon}, 1.0, 6);
    cv::GaussianBlur(haze, haze, cv::Size(), 8.0);
    image = mix(image, filled(rgb(225, 235, 240)), haze * 0.6);
    return grain(image, seed + 3, 0.006);
}

cv::Mat pastel(const std::vector<Colour>& colours, uint64_t seed) {
    // The first colour is the base and must exist. Each later colour is laid over the result so
    // far, so the order of the list matters.
    cv::Mat image = filled(colours.front());
    for (size_t i = 1; i < colours.size(); ++i) {
        cv::Mat t = fractalNoise(seed + i, 2, 3, 0.5);
        // Raises the contrast so that distinct patches form: noise up to 0.35 leaves the picture
        // as it was, 0.5 mixes half and half, and 0.65 or more gives the new colour in full.
        t = (t - 0.35) / 0.3;
        cv::max(t, 0.0, t);
        cv::min(t, 1.0, t);
        image = mix(image, filled(colours[i]), t);
    }
    // Melts the patches into each other. It comes before the grain, which a blur this wide would
    // erase.
    cv::GaussianBlur(image, image, cv::Size(), 25.0);
    return grain(image, seed, 0.007);
}

cv::Mat diagonal(const Colour& from, const Colour& to, uint64_t seed) {
    // The weight depends on x + y alone, so bands of equal colour run at 45 degrees. It goes from
    // 0 at the top left to 3198 / 3200 at the bottom right.
    cv::Mat t(kSize, CV_32F);
    for (int y = 0; y < t.rows; ++y)
        for (int x = 0; x < t.cols; ++x)
            t.at<float>(y, x) = float(x + y) / float(kSize.width + kSize.height);
    return grain(mix(filled(from), filled(to), t), seed, 0.01);
}

cv::Mat concrete(uint64_t seed) {
    const cv::Mat coarse = fractalNoise(seed, 6, 3, 0.5);
    const cv::Mat fine = fractalNoise(seed + 1, 160, 3, 0.6);
    const cv::Mat t = coarse * 0.55 + fine * 0.45;
    cv::Mat image = mix(filled(rgb(150, 148, 144)), filled(rgb(196, 194, 189)), t);
    cv::Mat pits(kSize, CV_32F);
    cv::RNG(seed + 2).fill(pits, cv::RNG::UNIFORM, 0.0, 1.0);
    // The comparison yields an 8-bit mask of 0 and 255, hence the conversion back to floats of 0
    // and 1 below. About one pixel in 400 becomes a pit, which the blur then widens and weakens.
    pits = pits > 0.9975;
    pits.convertTo(pits, CV_32F, 1.0 / 255.0);
    cv::GaussianBlur(pits, pits, cv::Size(), 1.2);
    image = mix(image, filled(rgb(95, 93, 90)), pits * 0.8);
    cv::Mat vignette = radialDistance(0.5, 0.5);
    cv::pow(vignette, 2.2, vignette);
    return grain(mix(image, filled(rgb(90, 88, 85)), vignette * 0.5), seed + 3, 0.01);
}

// The position in this list gives the file its number, so inserting or moving an entry renames the
// ones after it. The entries are functions, so a picture is drawn when main() calls its entry and
// not while the list is built.
std::vector<std::function<cv::Mat()>> backdrops() {
    return {
        [] { return studio(rgb(200, 200, 198), rgb(78, 80, 84), 0.5, 0.42, 1); },
        [] { return studio(rgb(240, 226, 204), rgb(150, 120, 92), 0.5, 0.4, 2); },
        [] { return studio(rgb(120, 170, 225), rgb(22, 40, 82), 0.45, 0.35, 3); },
        [] { return studio(rgb(130, 200, 180), rgb(18, 70, 68), 0.55, 0.4, 4); },
        [] { return studio(rgb(248, 205, 210), rgb(170, 88, 110), 0.5, 0.45, 5); },
        [] { return paper(6); },
        [] {
            return bokeh(rgb(24, 16, 10), rgb(90, 52, 24),
                         {rgb(255, 190, 90), rgb(255, 150, 60), rgb(255, 225, 160)}, 7);
        },
        [] {
            return bokeh(rgb(6, 14, 30), rgb(20, 60, 90),
                         {rgb(90, 180, 255), rgb(120, 255, 220), rgb(200, 220, 255)}, 8);
        },
        [] { return sky(rgb(60, 120, 200), rgb(175, 210, 240), rgb(252, 252, 255), 9, 0.45); },
        [] { return sky(rgb(70, 60, 120), rgb(250, 160, 90), rgb(255, 200, 170), 10, 0.4); },
        [] { return beach(11); },
        [] { return studio(rgb(70, 70, 74), rgb(8, 8, 10), 0.5, 0.45, 12); },
        [] {
            return pastel(
                {rgb(250, 230, 235), rgb(205, 225, 250), rgb(225, 245, 220), rgb(250, 240, 205)},
                13);
        },
        [] { return diagonal(rgb(190, 235, 215), rgb(205, 185, 235), 14); },
        [] { return concrete(15); },
    };
}

cv::Mat to8Bit(const cv::Mat& image) {
    cv::Mat out;
    // convertTo() rounds and saturates, so 1.02 becomes 255 and -0.01 becomes 0 instead of
    // wrapping round.
    image.convertTo(out, CV_8UC3, 255.0);
    return out;
}

bool writeJpeg(const cv::Mat& bgr, const std::string& path) {
    // The QImage wraps the matrix's pixels without copying them, so `bgr` must stay alive until
    // save() returns. Passing the row step keeps the rows aligned whatever padding the matrix has.
    const QImage view(bgr.data, bgr.cols, bgr.rows, int(bgr.step), QImage::Format_BGR888);
    return view.save(QString::fromStdString(path), "JPEG", 90);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER CONTACT_SHEET.jpg\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<std::function<cv::Mat()>> makers = backdrops();
    // A fifth of the full size in each direction, so the proportions stay at 3:2.
    const cv::Size thumb(384, 256);
    constexpr int kColumns = 5, kGap = 8;
    // Rounds up so that a part-filled last row gets its space: 15 pictures give 19 / 5 = 3 rows.
    const int rows = int(makers.size() + kColumns - 1) / kColumns;
    cv::Mat sheet((thumb.height + kGap) * rows + kGap, (thumb.width + kGap) * kColumns + kGap,
                  CV_8UC3, cv::Scalar(40, 40, 40));
    for (size_t i = 0; i < makers.size(); ++i) {
        const cv::Mat image = to8Bit(makers[i]());
        const std::string name = folder + "/BackDrop" + std::to_string(i + 1) + ".jpg";
        // The first failure ends the run with code 1. Backdrops already written stay in the
        // folder, and the contact sheet is not written.
        if (!writeJpeg(image, name)) {
            std::fprintf(stderr, "cannot write %s\n", name.c_str());
            return 1;
        }
        const int column = int(i) % kColumns, row = int(i) / kColumns;
        // `cell` is a window onto the sheet's own pixels. resize() fills it in place because its
        // size and type already match; with a mismatch it would allocate a new matrix and leave
        // the sheet blank there. The eighth picture goes to column 2, row 1, at x = 792, y = 272.
        cv::Mat cell =
            sheet(cv::Rect(kGap + column * (thumb.width + kGap), kGap + row * (thumb.height + kGap),
                           thumb.width, thumb.height));
        cv::resize(image, cell, thumb, 0, 0, cv::INTER_AREA);
        std::printf("%s\n", name.c_str());
    }
    return writeJpeg(sheet, argv[2]) ? 0 : 1;
}
