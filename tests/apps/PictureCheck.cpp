// Screenshots of the game's X window judged against reference pictures, for
// the end-to-end scripts. One process grabs the window as often as a check
// needs and compares in memory, starting no other program (such as `import`
// or `convert`) for a poll.
//
// Pictures are judged at 480x360 (the window's 960x720 averaged in 2x2
// blocks), on a crop: the part of the picture that only the awaited screen
// shows. A pixel differs when one of its channels is further than kFuzz from
// the reference's; a crop matches when at most FRACTION of its pixels
// differ. A crop's SLIDE lets its content sit up to that many pixels left or
// right of the reference's (a scrolling picture), the best offset counting.
//
//   korum_picture_check watch WINDOW REFERENCE OUT SECONDS FRACTION CROP...
//     grabs the window until every crop matches the reference; keeps the
//     last grab in OUT (and, on a failure, the differing pixels beside it in
//     NAME.diff.png).
//   korum_picture_check settle WINDOW OUT SECONDS CROP [UNLIKE]
//     grabs the window every half second until two grabs in a row match on
//     the crop (and the crop is not black nor matches the picture UNLIKE);
//     keeps the grab in OUT. Exit 2: it never settled (the last grab is kept).
//   korum_picture_check cross LIST
//     each line of LIST is "NAME REFERENCE FRACTION CROP...": every
//     line's check must reject every other line's reference and a black
//     picture. Prints each check's margin and each picture it accepts, and
//     exits 1 if there is any.
//
// CROP is WxH+X+Y in the 480x360 picture, or WxH+X+Y~SLIDE, or WxH+X+Y%: a
// crop judged on its colours alone, wherever they sit in it (the pixels that
// would have to change colour count as differing).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;
// How far a channel may be from the reference's and count as the same: the
// GPU emulation under llvmpipe and the CRT pass's blending vary a little.
constexpr int kFuzz = 31;

struct Picture {
    std::vector<uint8_t> rgb; // kWidth x kHeight, 3 bytes a pixel; empty when there is none
    bool empty() const { return rgb.empty(); }
    const uint8_t* at(int x, int y) const { return &rgb[size_t(y * kWidth + x) * 3]; }
};

struct Crop {
    int x = 0, y = 0, width = kWidth, height = kHeight;
    int slide = 0;
    // Judged on its colours alone, wherever they are in the crop.
    bool colours = false;
    int area() const { return width * height; }
};

// WxH+X+Y, WxH+X+Y~SLIDE, or WxH+X+Y% (its colours alone).
bool parseCrop(std::string text, Crop& crop) {
    crop.colours = !text.empty() && text.back() == '%';
    if (crop.colours) text.pop_back();
    char tail = 0;
    const int fields = std::sscanf(text.c_str(), "%dx%d+%d+%d~%d%c", &crop.width, &crop.height, &crop.x, &crop.y, &crop.slide, &tail);
    if (fields != 4 && fields != 5) return false;
    if (fields == 4) crop.slide = 0;
    return crop.width > 0 && crop.height > 0 && crop.x >= 0 && crop.y >= 0 && crop.slide >= 0 &&
           crop.x + crop.width <= kWidth && crop.y + crop.height <= kHeight;
}

// A stop's judgement: every crop must match, each with at most the fraction
// of its pixels differing.
struct Judgement {
    std::vector<Crop> crops;
    double fraction = 0;
};

// Reads FRACTION CROP... from the arguments.
bool parseJudgement(int argc, char** argv, int first, Judgement& judgement) {
    if (first + 1 >= argc) return false;
    judgement.fraction = std::atof(argv[first]);
    for (int i = first + 1; i < argc; ++i) {
        Crop crop;
        if (!parseCrop(argv[i], crop)) return false;
        judgement.crops.push_back(crop);
    }
    return judgement.fraction >= 0 && judgement.fraction < 1;
}

// Any picture file at any size, averaged or stretched to 480x360.
Picture scaled(const uint8_t* pixels, int width, int height, int stride, int channels) {
    Picture picture;
    picture.rgb.resize(size_t(kWidth * kHeight) * 3);
    for (int y = 0; y < kHeight; ++y) {
        const int y0 = y * height / kHeight, y1 = std::max(y0 + 1, (y + 1) * height / kHeight);
        for (int x = 0; x < kWidth; ++x) {
            const int x0 = x * width / kWidth, x1 = std::max(x0 + 1, (x + 1) * width / kWidth);
            unsigned sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 3; ++c) sum[c] += pixels[size_t(sy) * size_t(stride) + size_t(sx * channels + c)];
            const unsigned n = unsigned((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 3; ++c) picture.rgb[size_t(y * kWidth + x) * 3 + size_t(c)] = uint8_t((sum[c] + n / 2) / n);
        }
    }
    return picture;
}

Picture load(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    uint8_t* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!pixels) return {};
    Picture picture = scaled(pixels, width, height, width * 3, 3);
    stbi_image_free(pixels);
    return picture;
}

bool save(const Picture& picture, const std::string& path) {
    return stbi_write_png(path.c_str(), kWidth, kHeight, 3, picture.rgb.data(), kWidth * 3) != 0;
}

bool sameColour(const uint8_t* a, const uint8_t* b) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > kFuzz) return false;
    return true;
}

// How many of the crop's pixels would have to change colour for its colours
// to be the reference's: each channel in four steps of kFuzz * 2, so 64
// colours, counted and compared wherever they sit (a thing seen turned
// another way keeps its colours).
int differingColours(const Picture& reference, const Picture& shot, const Crop& crop) {
    constexpr int kSteps = 4, kStep = 256 / kSteps;
    auto colourOf = [](const uint8_t* p) { return (p[0] / kStep) * kSteps * kSteps + (p[1] / kStep) * kSteps + p[2] / kStep; };
    std::vector<int> counts(kSteps * kSteps * kSteps, 0);
    for (int y = crop.y; y < crop.y + crop.height; ++y)
        for (int x = crop.x; x < crop.x + crop.width; ++x) {
            ++counts[size_t(colourOf(reference.at(x, y)))];
            --counts[size_t(colourOf(shot.at(x, y)))];
        }
    int moved = 0;
    for (int count : counts) moved += std::abs(count);
    return moved / 2;
}

// The fewest pixels of the crop that differ, over the offsets its slide allows.
int differingPixels(const Picture& reference, const Picture& shot, const Crop& crop, int* bestOffset = nullptr) {
    if (crop.colours) return differingColours(reference, shot, crop);
    int best = crop.area() + 1;
    for (int dx = -crop.slide; dx <= crop.slide; ++dx) {
        int count = 0;
        for (int y = crop.y; y < crop.y + crop.height && count < best; ++y)
            for (int x = crop.x; x < crop.x + crop.width; ++x) {
                const int sx = x + dx;
                if (sx < 0 || sx >= kWidth || !sameColour(reference.at(x, y), shot.at(sx, y))) ++count;
            }
        if (count < best) {
            best = count;
            if (bestOffset) *bestOffset = dx;
        }
    }
    return best;
}

int allowedPixels(const Crop& crop, double fraction) { return int(double(crop.area()) * fraction); }

// How far the shot is from the reference under the judgement: the worst
// crop's differing pixels over those it allows (at most 1 is a match), and
// each crop's count for a report.
struct Verdict {
    double worst = 0;
    std::string counts;
    bool matches() const { return worst <= 1.0; }
};

Verdict judge(const Picture& reference, const Picture& shot, const Judgement& judgement) {
    Verdict verdict;
    for (const Crop& crop : judgement.crops) {
        const int differing = differingPixels(reference, shot, crop);
        const int allowed = allowedPixels(crop, judgement.fraction);
        verdict.worst = std::max(verdict.worst, double(differing) / std::max(allowed, 1));
        if (differing > allowed) verdict.worst = std::max(verdict.worst, 1.0 + 1e-9);
        char text[96];
        std::snprintf(text, sizeof text, "%s%d of %d pixels differ (at most %d)", verdict.counts.empty() ? "" : "; ", differing,
                      crop.area(), allowed);
        verdict.counts += text;
    }
    return verdict;
}

bool dark(const Picture& picture, const Crop& crop) {
    uint64_t sum = 0;
    for (int y = crop.y; y < crop.y + crop.height; ++y)
        for (int x = crop.x; x < crop.x + crop.width; ++x) sum += picture.at(x, y)[0] + picture.at(x, y)[1] + picture.at(x, y)[2];
    return double(sum) / (3.0 * 255.0 * crop.area()) < 0.005;
}

// The shot with the crops' differing pixels in red, the rest dimmed.
Picture differences(const Picture& reference, const Picture& shot, const Judgement& judgement) {
    Picture diff = shot;
    for (uint8_t& channel : diff.rgb) channel = uint8_t(channel / 4);
    for (const Crop& crop : judgement.crops) {
        if (crop.colours) continue;
        int dx = 0;
        differingPixels(reference, shot, crop, &dx);
        for (int y = crop.y; y < crop.y + crop.height; ++y)
            for (int x = crop.x; x < crop.x + crop.width; ++x) {
                const int sx = x + dx;
                if (sx >= 0 && sx < kWidth && sameColour(reference.at(x, y), shot.at(sx, y))) continue;
                uint8_t* p = &diff.rgb[size_t(y * kWidth + x) * 3];
                p[0] = 255;
                p[1] = p[2] = 0;
            }
    }
    return diff;
}

int xErrors = 0;
int countXError(Display*, XErrorEvent*) {
    ++xErrors;
    return 0;
}

class WindowGrabber {
public:
    explicit WindowGrabber(const std::string& id) : display(XOpenDisplay(nullptr)), window(std::strtoul(id.c_str(), nullptr, 0)) {
        XSetErrorHandler(countXError);
    }
    ~WindowGrabber() {
        if (display) XCloseDisplay(display);
    }
    // Not copied: only one grabber closes the connection.
    WindowGrabber(const WindowGrabber&) = delete;
    WindowGrabber& operator=(const WindowGrabber&) = delete;
    bool open() const { return display != nullptr; }

    // The window's current picture; empty when it cannot be read (not
    // mapped yet, or gone).
    Picture grab() {
        XWindowAttributes attributes{};
        xErrors = 0;
        if (!XGetWindowAttributes(display, window, &attributes) || xErrors) return {};
        XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
        XSync(display, False);
        if (!image || xErrors) {
            if (image) XDestroyImage(image);
            return {};
        }
        std::vector<uint8_t> rgb(size_t(image->width) * size_t(image->height) * 3);
        const int redShift = shiftOf(image->red_mask), greenShift = shiftOf(image->green_mask), blueShift = shiftOf(image->blue_mask);
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                uint8_t* out = &rgb[(size_t(y) * size_t(image->width) + size_t(x)) * 3];
                out[0] = uint8_t((pixel & image->red_mask) >> redShift);
                out[1] = uint8_t((pixel & image->green_mask) >> greenShift);
                out[2] = uint8_t((pixel & image->blue_mask) >> blueShift);
            }
        Picture picture = scaled(rgb.data(), image->width, image->height, image->width * 3, 3);
        XDestroyImage(image);
        return picture;
    }

private:
    static int shiftOf(unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return shift;
    }

    Display* display;
    ::Window window;
};

using Clock = std::chrono::steady_clock;

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

int usage() {
    std::fprintf(stderr,
                 "usage: korum_picture_check watch WINDOW REFERENCE OUT SECONDS FRACTION CROP...\n"
                 "       korum_picture_check settle WINDOW OUT SECONDS CROP [UNLIKE]\n"
                 "       korum_picture_check cross LIST\n");
    return 64;
}

int watch(int argc, char** argv) {
    Judgement judgement;
    if (argc < 8 || !parseJudgement(argc, argv, 6, judgement)) return usage();
    const std::string out = argv[4];
    const double seconds = std::atof(argv[5]);
    const Picture reference = load(argv[3]);
    if (reference.empty()) {
        std::fprintf(stderr, "cannot read the reference picture %s\n", argv[3]);
        return 1;
    }
    WindowGrabber window(argv[2]);
    if (!window.open()) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 1;
    }
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    Picture shot;
    Verdict verdict;
    do {
        Picture now = window.grab();
        if (!now.empty()) {
            shot = std::move(now);
            verdict = judge(reference, shot, judgement);
            if (verdict.matches()) {
                save(shot, out);
                std::printf("%s\n", verdict.counts.c_str());
                return 0;
            }
        }
        pause(0.2);
    } while (Clock::now() < deadline);
    if (shot.empty()) {
        std::fprintf(stderr, "the window could not be read\n");
        return 1;
    }
    save(shot, out);
    save(differences(reference, shot, judgement), out.substr(0, out.rfind(".png")) + ".diff.png");
    std::printf("%s\n", verdict.counts.c_str());
    return 1;
}

int settle(int argc, char** argv) {
    if (argc < 6 || argc > 7) return usage();
    const std::string out = argv[3];
    const double seconds = std::atof(argv[4]);
    Judgement still;
    // Fewer than one pixel in a thousand changed in half a second.
    still.fraction = 0.001;
    still.crops.resize(1);
    if (!parseCrop(argv[5], still.crops[0])) return usage();
    const Picture unlike = argc > 6 ? load(argv[6]) : Picture{};
    WindowGrabber window(argv[2]);
    if (!window.open()) return 1;
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    Picture before;
    do {
        Picture now = window.grab();
        if (!now.empty() && !before.empty() && judge(before, now, still).matches() && !dark(now, still.crops[0]) &&
            (unlike.empty() || !judge(unlike, now, still).matches())) {
            save(now, out);
            return 0;
        }
        if (!now.empty()) before = std::move(now);
        pause(0.5);
    } while (Clock::now() < deadline);
    if (before.empty()) return 1;
    save(before, out);
    return 2;
}

int cross(int argc, char** argv) {
    if (argc != 3) return usage();
    struct Check {
        std::string name;
        Picture reference;
        Judgement judgement;
    };
    std::vector<Check> checks;
    std::ifstream list(argv[2]);
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        Check check;
        std::string path, word;
        if (!(fields >> check.name >> path >> check.judgement.fraction)) continue;
        while (fields >> word) {
            Crop crop;
            if (!parseCrop(word, crop)) {
                std::fprintf(stderr, "%s: bad crop %s\n", check.name.c_str(), word.c_str());
                return 1;
            }
            check.judgement.crops.push_back(crop);
        }
        check.reference = load(path);
        if (check.reference.empty() || check.judgement.crops.empty()) {
            std::fprintf(stderr, "%s: cannot read %s, or no crop\n", check.name.c_str(), path.c_str());
            return 1;
        }
        checks.push_back(std::move(check));
    }
    if (checks.size() < 2) {
        std::fprintf(stderr, "cross: too few checks in %s\n", argv[2]);
        return 1;
    }
    Picture black;
    black.rgb.assign(size_t(kWidth * kHeight) * 3, 0);
    int accepted = 0;
    for (const Check& check : checks) {
        std::string nearest;
        Verdict nearestVerdict;
        nearestVerdict.worst = -1;
        auto against = [&](const std::string& name, const Picture& picture) {
            const Verdict verdict = judge(check.reference, picture, check.judgement);
            if (nearestVerdict.worst < 0 || verdict.worst < nearestVerdict.worst) {
                nearest = name;
                nearestVerdict = verdict;
            }
            if (!verdict.matches()) return;
            std::printf("FAIL: %s accepts %s: %s\n", check.name.c_str(), name.c_str(), verdict.counts.c_str());
            ++accepted;
        };
        against("a black picture", black);
        for (const Check& other : checks)
            if (&other != &check) against(other.name, other.reference);
        std::printf("%s: nearest %s, %.1f times what it allows (%s)\n", check.name.c_str(), nearest.c_str(),
                    nearestVerdict.worst, nearestVerdict.counts.c_str());
    }
    return accepted ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    if (command == "watch") return watch(argc, argv);
    if (command == "settle") return settle(argc, argv);
    if (command == "cross") return cross(argc, argv);
    return usage();
}
