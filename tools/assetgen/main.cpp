// Makes the simulator's own interface sounds, motor loops, sprites and effect textures, so no media is
// downloaded or copied. Usage: nimbrel_assetgen <assets folder>. Writes sounds/*.wav (22.05 kHz mono 16-bit),
// sprites/*.png and textures/*.png.
// Everything is computed (seeded noise, analytic shapes), so a rerun gives the same bytes.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Canvas.h"
#include "LessonPictures.h"

namespace {

using namespace assetgen;

// The loops count on this being a whole number, so that one second is an exact count of samples.
constexpr int RATE = 22050;
constexpr double TAU = 6.283185307179586;

// ---- sounds ----

using Samples = std::vector<double>;

bool WriteWav(const std::string& path, const Samples& samples) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    // The numbers go out in the machine's own byte order. WAV is little-endian, so the generator
    // has to run on a little-endian machine.
    auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus the
    // data. One second of sound is 44100 data bytes and gives 44136.
    put32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // The format block: its length of 16, plain PCM and one channel, then the sample rate, the
    // bytes per second, the bytes per sample frame and the bits per sample. A change to stereo or
    // to another sample size touches several of these together.
    put32(16);
    put16(1);
    put16(1);
    put32(RATE);
    put32(RATE * 2);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(dataBytes);
    for (double s : samples) {
        // Mixed sounds can go beyond 1. Clamping flattens such a peak, where the conversion to 16
        // bits could wrap it to the opposite sign.
        double c = std::clamp(s, -1.0, 1.0);
        // Scaling by 32767 keeps both signs symmetric, so -1 becomes -32767. The step through
        // int16_t keeps the bit pattern of negative samples.
        put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0))));
    }
    return static_cast<bool>(out);
}

// The count is cut to whole samples: 0.05 s is 1102.5 and gives 1102.
Samples Silence(double seconds) {
    return Samples(static_cast<size_t>(seconds * RATE), 0.0);
}

// The last few milliseconds ramp down to zero, so a one-shot never ends on a click.
Samples FadeOut(Samples s, double seconds = 0.008) {
    // The default ramp is 176 samples, or the whole clip if that is shorter. An empty clip gives n
    // = 0, and the loop with its division is never entered.
    size_t n = std::min(s.size(), static_cast<size_t>(seconds * RATE));
    // Counting from i + 1 makes the factor of the very last sample exactly zero.
    for (size_t i = 0; i < n; ++i)
        s[s.size() - n + i] *= 1.0 - static_cast<double>(i + 1) / static_cast<double>(n);
    return s;
}

// A short percussive blip: a sine sweep with an exponential decay and a soft attack.
Samples Blip(double seconds, double f0, double f1, double decay, double gain, double noise = 0,
             unsigned seed = 1) {
    Samples s = Silence(seconds);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> white(-1, 1);
    // The phase is summed step by step because the pitch moves. Putting the current frequency
    // straight into sin(TAU * f * t) would sweep twice as far: from 900 towards 500 Hz, the pitch
    // heard at the end would be 100.
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        double f = f0 + (f1 - f0) * t / seconds;
        phase += TAU * f / RATE;
        // Two milliseconds of rise, about 44 samples, soften the start. The decay is the time in
        // which the level falls to about 37 percent.
        double attack = std::min(1.0, t / 0.002);
        double env = attack * std::exp(-t / decay);
        // The noise share replaces part of the tone instead of adding to it, so 0.15 means 85
        // percent sine and 15 percent noise, and the gain still bounds the peak. The fixed seed
        // repeats the same noise on each run.
        s[i] = gain * env * ((1 - noise) * std::sin(phase) + noise * white(rng));
    }
    return FadeOut(std::move(s));
}

void Mix(Samples& into, const Samples& add, double atSeconds) {
    size_t at = static_cast<size_t>(atSeconds * RATE);
    // The target grows when the added sound runs past its end and is otherwise left at its length.
    // Samples are summed without a limit here; WriteWav does the clamping.
    if (into.size() < at + add.size()) into.resize(at + add.size(), 0.0);
    for (size_t i = 0; i < add.size(); ++i) into[at + i] += add[i];
}

// A soft two-tone chime (notification, warning).
Samples Chime(double fa, double fb, double gain) {
    Samples s = Silence(0.36);
    auto tone = [](double f, double g) {
        Samples t = Silence(0.22);
        for (size_t i = 0; i < t.size(); ++i) {
            double x = static_cast<double>(i) / RATE;
            double env = std::min(1.0, x / 0.005) * std::exp(-x / 0.07);
            // The octave above at a quarter of the strength gives the tone some colour.
            t[i] = g * env * (std::sin(TAU * f * x) + 0.25 * std::sin(TAU * 2 * f * x));
        }
        return t;
    };
    Mix(s, tone(fa, gain), 0);
    // The second tone enters while the first still rings at about 18 percent. It ends at 0.34 s,
    // inside the 0.36 s buffer, so Mix does not lengthen it.
    Mix(s, tone(fb, gain), 0.12);
    return FadeOut(std::move(s));
}

// A seamless loop of whole seconds: every component has a whole number of periods per loop, noise included
// (a sum of sines at whole frequencies with seeded phases), so the end joins the start without a click.
Samples Loop(double seconds, const std::function<double(double)>& voice) {
    // The last sample lies one step before the full period, so the next one would equal the first.
    // That holds only if the voice itself repeats over this length, which is up to the caller. The
    // voice is called only in here, before the return.
    Samples s = Silence(seconds);
    for (size_t i = 0; i < s.size(); ++i) s[i] = voice(static_cast<double>(i) / RATE);
    return s;
}

// Noise that repeats exactly every second, scaled so that its loudness does not depend on the
// width of the band.
struct PeriodicNoise {
    std::vector<double> freq, phase, amp;
    PeriodicNoise(int lo, int hi, unsigned seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> u(0, TAU);
        // Whole frequencies only, in steps of 3 Hz to keep the sum shorter: 47 to 570 Hz takes 175
        // sines. The lower bound must be above zero because of the root below.
        for (int f = lo; f <= hi; f += 3) {
            freq.push_back(f);
            phase.push_back(u(rng));
            // Power falls as 1 / f, so the low end of the band carries more weight than with white
            // noise.
            amp.push_back(1.0 / std::sqrt(static_cast<double>(f)));
        }
        double norm = 0;
        for (double a : amp) norm += a * a;
        // A sine of amplitude a has a mean square of a * a / 2, so this brings the whole sum to an
        // RMS of 1. A noise level passed to Motor is therefore relative to that.
        for (double& a : amp) a /= std::sqrt(norm * 0.5);
    }
    double operator()(double t) const {
        double v = 0;
        for (size_t k = 0; k < freq.size(); ++k) v += amp[k] * std::sin(TAU * freq[k] * t + phase[k]);
        return v;
    }
};

// A motor band: a buzz at f (odd harmonics, like a brushless motor's commutation) over a bed of noise,
// trembling at a whole-number rate.
Samples Motor(int f, int tremble, double noiseLevel, unsigned seed) {
    // The band follows the pitch, from half of f to six times f. The integer division keeps the
    // lower bound whole: 95 / 2 is 47. An f below 2 would make it zero.
    PeriodicNoise noise(f / 2, f * 6, seed);
    return Loop(1.0, [=](double t) {
        double buzz = 0;
        // Odd multiples 1 to 9, weaker as they rise. Adding h to the phase keeps their peaks from
        // lining up. At the highest motor pitch the ninth is 3420 Hz, well below the 11025 Hz that
        // this sample rate can hold.
        for (int h = 1; h <= 9; h += 2) buzz += std::sin(TAU * f * h * t + h) / (h * 1.2);
        // The tremble moves the level between 0.88 and 1.12, buzz and noise together.
        double am = 1 + 0.12 * std::sin(TAU * tremble * t);
        return 0.32 * am * (buzz + noiseLevel * noise(t));
    });
}

// The propeller whine heard under hard manoeuvres: two close tones with vibrato.
Samples Whine() {
    return Loop(1.0, [](double t) {
        double vibrato = 0.004 * std::sin(TAU * 6 * t);
        // The vibrato goes into the phase, where it swings about 5.5 radians six times a second
        // and shifts the pitch by about 33 Hz each way. Being periodic in whole cycles, it leaves
        // the loop's seam intact.
        double a = std::sin(TAU * 1320 * t + 1320 * TAU * vibrato / 6);
        double b = std::sin(TAU * 1980 * t + 0.7);
        return 0.25 * (a + 0.5 * b);
    });
}

// The rush of air the drone makes in hard manoeuvres: noise in the propellers' band, breathing a little.
Samples ManoeuvreNoise() {
    PeriodicNoise rush(300, 2400, 14);
    PeriodicNoise hiss(2400, 5200, 15);
    // Capturing by reference is enough, as Loop has called the voice for the last time before the
    // two noises go out of scope.
    return Loop(1.0, [&](double t) {
        // Two slow waves at whole rates, 4 and 9 Hz, move the level between 0.7 and 1.3 and still
        // close with the loop.
        double breath = 1 + 0.2 * std::sin(TAU * 4 * t) + 0.1 * std::sin(TAU * 9 * t + 1);
        return 0.22 * breath * (rush(t) + 0.35 * hiss(t));
    });
}

// ---- sprites ----

constexpr double ILLUSTRATION_SCALE = 0.4;

std::vector<Sprite> Sprites() {
    using C = Canvas;
    std::vector<Sprite> out;
    // The positions in each sprite are pixels of its own canvas, and boxes are given by centre and
    // half size: 32, 32, 32, 32 fills the 64 x 64 picture to its edges.
    out.push_back(
        {"panel_rounded",
         [](C& c) { c.Paint([](double x, double y) { return Fill(RoundedBox(x, y, 32, 32, 32, 32, 16)); }); },
         64, 64});
    out.push_back(
        {"button",
         [](C& c) { c.Paint([](double x, double y) { return Fill(RoundedBox(x, y, 48, 24, 48, 24, 12)); }); },
         96, 48});
    out.push_back(
        {"button_active",
         [](C& c) {
             c.Paint([](double x, double y) { return Fill(RoundedBox(x, y, 48, 24, 48, 24, 12)); });
             // Partial coverage on a box 4 px smaller on each side, after the button is painted:
             // the middle is thinned and a 4 px rim left at full strength.
             c.Cut([](double x, double y) { return 0.35 * Fill(RoundedBox(x, y, 48, 24, 44, 20, 9)); });
         },
         96, 48});
    // The resting look of a button: a see-through body inside a full-strength rim, so the dimmed label of a
    // button at rest stays readable.
    out.push_back(
        {"button_inactive",
         [](C& c) {
             c.Paint([](double x, double y) { return 0.28 * Fill(RoundedBox(x, y, 48, 24, 48, 24, 12)); });
             // Paint keeps the larger alpha, so the rim wins over the 0.28 of the body without
             // adding to it. A band of 1.5 to each side of a half size of 46.5 ends at 48, flush
             // with the canvas, so it is not cut off.
             c.Paint([](double x, double y) {
                 return Fill(std::fabs(RoundedBox(x, y, 48, 24, 46.5, 22.5, 10.5)) - 1.5);
             });
         },
         96, 48});
    // A settings row at rest, its colour in the picture: the row's highlight restores the resting picture
    // to plain white when the row loses the focus, so a tint would not survive the first hover.
    out.push_back(
        {"row_rest",
         [](C& c) {
             c.Paint([](double x, double y) { return 0.85 * Fill(RoundedBox(x, y, 32, 32, 32, 32, 16)); },
                     0.09, 0.12, 0.18);
         },
         64, 64});
    out.push_back({"outline_rounded",
                   [](C& c) {
                       c.Paint([](double x, double y) {
                           return Fill(std::fabs(RoundedBox(x, y, 32, 32, 30, 30, 14)) - 1.5);
                       });
                   },
                   64, 64});
    out.push_back({"glow",
                   [](C& c) {
                       c.Paint([](double x, double y) {
                           // Inside the box the distance is held at zero, which gives a flat full
                           // strength; outside it falls off as a bell curve with a width of 7 px,
                           // to about 0.14 at 14 px.
                           double d = std::max(0.0, RoundedBox(x, y, 64, 32, 44, 14, 12));
                           // The bell curve is still about 0.07 above and below near the border,
                           // so a second box trims it with rounded corners before the canvas would
                           // cut it straight.
                           return std::exp(-d * d / (2 * 7.0 * 7.0)) *
                                  (RoundedBox(x, y, 64, 32, 62, 30, 26) < 0 ? 1 : 0);
                       });
                   },
                   128, 64});
    out.push_back(
        {"bar",
         [](C& c) { c.Paint([](double x, double y) { return Fill(RoundedBox(x, y, 32, 4, 32, 4, 4)); }); },
         64, 8});
    out.push_back({"underbar", [](C& c) { c.Paint([](double, double) { return 1.0; }); }, 8, 8});
    out.push_back({"slider_handle",
                   [](C& c) {
                       c.Paint([](double x, double y) { return Fill(CircleD(x, y, 16, 16, 14)); });
                       c.Cut([](double x, double y) { return 0.3 * Fill(CircleD(x, y, 16, 16, 6)); });
                   },
                   32, 32});
    out.push_back(
        {"arrow_left",
         [](C& c) {
             // Clockwise on screen, as Triangle needs: down the right side, then the tip on the
             // left. Taking 0.5 off the distance grows the arrow by half a pixel all round.
             c.Paint([](double x, double y) { return Fill(Triangle(x, y, 22, 4, 22, 28, 8, 16) - 0.5); });
         },
         32, 32});
    out.push_back(
        {"arrow_right",
         [](C& c) {
             // The mirror image of the left arrow. Mirroring reverses the winding, so the corners
             // are listed the other way, up the left side and then the tip.
             c.Paint([](double x, double y) { return Fill(Triangle(x, y, 10, 28, 10, 4, 24, 16) - 0.5); });
         },
         32, 32});
    out.push_back({"stick_base",
                   [](C& c) {
                       c.Paint([](double x, double y) { return 0.25 * Fill(CircleD(x, y, 64, 64, 62)); });
                       c.Paint(
                           [](double x, double y) { return Fill(std::fabs(CircleD(x, y, 64, 64, 60)) - 2); });
                   },
                   128, 128});
    out.push_back({"stick_knob",
                   [](C& c) {
                       c.Paint([](double x, double y) {
                           double d = CircleD(x, y, 32, 32, 28);
                           // A highlight up and to the left of the middle, made with alpha alone:
                           // full at (24, 24) and down to 0.75 from 36 px away.
                           double shade =
                               0.75 + 0.25 * std::clamp(1 - std::hypot(x - 24, y - 24) / 36, 0.0, 1.0);
                           return Fill(d) * shade;
                       });
                   },
                   64, 64});
    out.push_back({"icon_arm",
                   [](C& c) {
                       c.Paint([](double x, double y) {
                           double ring = std::fabs(CircleD(x, y, 32, 34, 20)) - 3.5;
                           // The ring is open at the top for 9 px to each side, which leaves 5.5
                           // px clear on both sides of the stem. Here coverages are joined, so max
                           // is the union and zero means nothing.
                           bool gap = y < 30 && std::fabs(x - 32) < 9;
                           double stem = Segment(x, y, 32, 8, 32, 30, 3.5);
                           return std::max(gap ? 0.0 : Fill(ring), Fill(stem));
                       });
                   },
                   64, 64});
    out.push_back({"icon_flight_mode",
                   [](C& c) {
                       c.Paint([](double x, double y) {
                           double a = Segment(x, y, 12, 20, 52, 20, 3);
                           double b = Segment(x, y, 12, 32, 52, 32, 3);
                           double d = Segment(x, y, 12, 44, 52, 44, 3);
                           double k1 = CircleD(x, y, 22, 20, 6), k2 = CircleD(x, y, 42, 32, 6),
                                  k3 = CircleD(x, y, 28, 44, 6);
                           return Fill(std::min({a, b, d, k1, k2, k3}));
                       });
                   },
                   64, 64});
    out.push_back({"icon_pause",
                   [](C& c) {
                       c.Paint([](double x, double y) {
                           return Fill(std::min(RoundedBox(x, y, 23, 32, 6, 20, 2),
                                                RoundedBox(x, y, 41, 32, 6, 20, 2)));
                       });
                   },
                   64, 64});
    out.push_back({"icon_reset",
                   [](C& c) {
                       c.Paint([](double x, double y) {
                           double ring = std::fabs(CircleD(x, y, 32, 32, 19)) - 3.5;
                           double angle = std::atan2(y - 32, x - 32);
                           // With y down, the gap lies above the centre, from about -109 to -52
                           // degrees, and the arrow head sits over it. It stays clear of the jump
                           // of atan2 at the left, so one plain range test is enough.
                           bool gap = angle > -1.9 && angle < -0.9;
                           double head = Triangle(x, y, 40, 4, 50, 18, 34, 20);
                           return std::max(gap ? 0.0 : Fill(ring), Fill(head));
                       });
                   },
                   64, 64});
    out.push_back({"icon_back",
                   [](C& c) {
                       c.Paint([](double x, double y) {
                           double shaft = Segment(x, y, 16, 32, 50, 32, 3.5);
                           double up = Segment(x, y, 16, 32, 30, 18, 3.5),
                                  down = Segment(x, y, 16, 32, 30, 46, 3.5);
                           return Fill(std::min({shaft, up, down}));
                       });
                   },
                   64, 64});
    out.push_back({"icon_controller",
                   [](C& c) {
                       c.Paint([](double x, double y) {
                           double body = RoundedBox(x, y, 32, 34, 26, 14, 10);
                           return Fill(body);
                       });
                       c.Cut([](double x, double y) {
                           return Fill(std::min(CircleD(x, y, 20, 34, 5), CircleD(x, y, 44, 34, 5)));
                       });
                   },
                   64, 64});
    // The controller crossed out: shown while none is connected.
    out.push_back({"icon_controller_off",
                   [](C& c) {
                       c.Paint([](double x, double y) { return Fill(RoundedBox(x, y, 32, 34, 26, 14, 10)); });
                       // The order matters: the cut takes a band of 7 to each side out of the
                       // controller, and the slash of 3.5 is painted into it afterwards, which
                       // leaves a clear margin along both of its edges. Cutting last would remove
                       // the slash too.
                       c.Cut([](double x, double y) {
                           return Fill(std::min({CircleD(x, y, 20, 34, 5), CircleD(x, y, 44, 34, 5),
                                                 Segment(x, y, 10, 8, 54, 58, 7)}));
                       });
                       c.Paint([](double x, double y) { return Fill(Segment(x, y, 12, 10, 52, 56, 3.5)); });
                   },
                   64, 64});
    out.push_back({"spinner_360",
                   [](C& c) {
                       c.Paint([](double x, double y) {
                           double ring = std::fabs(CircleD(x, y, 64, 64, 54)) - 5;
                           double angle = std::atan2(y - 64, x - 64);
                           // Turns the angle into 0 to 1, growing clockwise from the left. The
                           // alpha runs from 0.2 to 1, with 0.4 at the top and 0.6 at the right,
                           // and its one sharp step is at the left, where atan2 jumps.
                           double fade = (angle + 3.14159265) / 6.2831853;
                           return Fill(ring) * (0.2 + 0.8 * fade);
                       });
                   },
                   128, 128});
    out.push_back({"arrows_hint",
                   [](C& c) {
                       c.Paint([](double x, double y) {
                           double a = Triangle(x, y, 8, 8, 28, 24, 8, 40);
                           double b = Triangle(x, y, 30, 8, 50, 24, 30, 40);
                           // The second arrow is fainter, so the pair has a direction.
                           return std::max(Fill(a), 0.6 * Fill(b));
                       });
                   },
                   64, 48});
    // The calibration screen's channel status: a tick for an assigned channel, a cross for one without.
    out.push_back({"calibration_correct",
                   [](C& c) {
                       c.Paint([](double x, double y) {
                           return Fill(std::min(Segment(x, y, 12, 34, 26, 48, 4.5),
                                                Segment(x, y, 26, 48, 52, 16, 4.5)));
                       });
                   },
                   64, 64});
    out.push_back({"calibration_incorrect",
                   [](C& c) {
                       c.Paint([](double x, double y) {
                           return Fill(std::min(Segment(x, y, 16, 16, 48, 48, 4.5),
                                                Segment(x, y, 48, 16, 16, 48, 4.5)));
                       });
                   },
                   64, 64});
    // The phase illustrations: the transmitter's two gimbals seen from the front, the one to move drawn at
    // full strength with arrows along its travel, the other faint.
    enum class Motion { NONE, VERTICAL, HORIZONTAL, CIRCLE, CENTRE };
    auto gimbals = [](Motion left, Motion right) {
        // Both motions are captured by value, because the returned function is called long after
        // this call has ended.
        return [left, right](C& c) {
            // In drawing units, not pixels: at the scale of 0.4, the 128 x 64 canvas is 320 x 160
            // units, and the two centres fall on x = 32 and 96.
            const double centres[2] = {80, 240};
            const Motion motions[2] = {left, right};
            for (int side = 0; side < 2; ++side) {
                const double cx = centres[side], cy = 80;
                const Motion m = motions[side];
                const double strength = m == Motion::NONE ? 0.3 : 1.0;
                // Each gimbal is painted on its own, so each can have its own strength. Paint
                // keeps the larger alpha, so the second leaves the first as it is.
                c.Paint([=](double px, double py) {
                    const double x = px / ILLUSTRATION_SCALE, y = py / ILLUSTRATION_SCALE;
                    double ring = std::fabs(CircleD(x, y, cx, cy, 62)) - 5;
                    double d = ring;
                    if (m == Motion::VERTICAL || m == Motion::HORIZONTAL) {
                        const bool v = m == Motion::VERTICAL;
                        // The unit direction of travel, so one set of formulas serves both axes.
                        const double ax = v ? 0 : 1, ay = v ? 1 : 0;
                        d = std::min(
                            d, Segment(x, y, cx - ax * 34, cy - ay * 34, cx + ax * 34, cy + ay * 34, 5));
                        for (double sign : {-1.0, 1.0}) {
                            // The tips lie 48 from the centre, inside the ring, whose inner edge
                            // is at 57, and the heads are 18 long. They start at 30, so they cover
                            // the ends of the shaft.
                            const double tx = cx + sign * ax * 48, ty = cy + sign * ay * 48;
                            const double bx = cx + sign * ax * 30, by = cy + sign * ay * 30;
                            const double px = ay * 11, py = ax * 11;
                            // Switching the sign mirrors the head and so reverses its winding.
                            // Triangle needs clockwise corners, so each head is given in both
                            // orders.
                            d = std::min({d, Triangle(x, y, tx, ty, bx + px, by + py, bx - px, by - py),
                                          Triangle(x, y, tx, ty, bx - px, by - py, bx + px, by + py)});
                        }
                    } else if (m == Motion::CIRCLE) {
                        const double angle = std::atan2(y - cy, x - cx);
                        double arc = std::fabs(CircleD(x, y, cx, cy, 40)) - 5;
                        // Opens the circle at the lower left, from about 138 to 172 degrees, where
                        // the arrow head below stands pointing up, which makes the turn clockwise.
                        // A distance of 1e9 takes this part out of the union.
                        if (angle > 2.4 && angle < 3.0) arc = 1e9;
                        d = std::min(d, arc);
                        d = std::min({d, Triangle(x, y, cx - 40, cy + 2, cx - 52, cy + 20, cx - 28, cy + 20),
                                      Triangle(x, y, cx - 40, cy + 2, cx - 28, cy + 20, cx - 52, cy + 20)});
                    }
                    const double knob = CircleD(x, y, cx, cy, m == Motion::CENTRE ? 14 : 10);
                    // The distances are brought back to pixels before Fill, since the
                    // anti-aliasing works in pixels; in drawing units the edges would have the
                    // wrong softness.
                    return strength * std::max(Fill(d * ILLUSTRATION_SCALE), Fill(knob * ILLUSTRATION_SCALE));
                });
            }
        };
    };
    using M = Motion;
    out.push_back({"calibration_throttle", gimbals(M::VERTICAL, M::NONE), 128, 64});
    out.push_back({"calibration_yaw", gimbals(M::HORIZONTAL, M::NONE), 128, 64});
    out.push_back({"calibration_pitch", gimbals(M::NONE, M::VERTICAL), 128, 64});
    out.push_back({"calibration_roll", gimbals(M::NONE, M::HORIZONTAL), 128, 64});
    out.push_back({"calibration_sweep", gimbals(M::CIRCLE, M::CIRCLE), 128, 64});
    out.push_back({"calibration_center", gimbals(M::CENTRE, M::CENTRE), 128, 64});
    // Three switches on the transmitter's shoulder, levers up.
    out.push_back({"calibration_switches",
                   [](C& c) {
                       // The same drawing units as the gimbals, so line widths match across the
                       // calibration pictures. The middle switch at 160 falls on the centre of the
                       // 128 px canvas.
                       c.Paint([](double px, double py) {
                           const double x = px / ILLUSTRATION_SCALE, y = py / ILLUSTRATION_SCALE;
                           double d = 1e9;
                           for (double cx : {80.0, 160.0, 240.0}) {
                               d = std::min(d, std::fabs(RoundedBox(x, y, cx, 110, 26, 20, 8)) - 5);
                               d = std::min(d, Segment(x, y, cx, 104, cx + 14, 36, 5));
                               d = std::min(d, CircleD(x, y, cx + 14, 36, 9));
                           }
                           return Fill(d * ILLUSTRATION_SCALE);
                       });
                   },
                   128, 64});
    for (int frame = 0; frame < 8; ++frame) {
        static std::string names[8];
        names[frame] = "loading_" + std::to_string(frame);
        out.push_back({names[frame].c_str(),
                       [frame](C& c) {
                           c.Paint([frame](double x, double y) {
                               double best = 0;
                               for (int k = 0; k < 8; ++k) {
                                   // Dot k stands at k times 45 degrees, clockwise from the right.
                                   // The dots' centres are about 8.4 px apart and each is 6.4
                                   // wide, so they do not touch.
                                   double a = TAU * k / 8;
                                   double d =
                                       CircleD(x, y, 16 + 11 * std::cos(a), 16 + 11 * std::sin(a), 3.2);
                                   // The dot with the frame's number is full, and each step behind
                                   // it keeps 0.7 of the part above 0.15. In frame 2, dot 1 has
                                   // about 0.75 and dot 3, seven steps behind, about 0.22. Adding
                                   // 8 keeps the remainder from going negative.
                                   double level = 0.15 + 0.85 * ((k - frame + 8) % 8 == 0
                                                                     ? 1
                                                                     : std::pow(0.7, (frame - k + 8) % 8));
                                   best = std::max(best, Fill(d) * level);
                               }
                               return best;
                           });
                       },
                       32, 32});
    }
    // The training objectives' marks: a tick in a disc for done, a cross in a ring for still to do. White, so
    // the display tints them.
    out.push_back({"mark_complete",
                   [](C& c) {
                       c.Paint([](double x, double y) { return Fill(CircleD(x, y, 32, 32, 30)); });
                       // The tick is cut out of the disc and not drawn on it, so the background
                       // shows through whatever the tint.
                       c.Cut([](double x, double y) {
                           return Fill(std::min(Segment(x, y, 18, 33, 28, 43, 4.5),
                                                Segment(x, y, 28, 43, 47, 22, 4.5)));
                       });
                   },
                   64, 64});
    out.push_back(
        {"mark_incomplete",
         [](C& c) {
             c.Paint([](double x, double y) { return Fill(std::fabs(CircleD(x, y, 32, 32, 27)) - 3.5); });
             c.Paint([](double x, double y) {
                 return Fill(std::min(Segment(x, y, 22, 22, 42, 42, 4), Segment(x, y, 42, 22, 22, 42, 4)));
             });
         },
         64, 64});
    // Each list is taken by value because the elements of a braced list are const. Moving the
    // sprites out of this copy spares copying them once more.
    for (std::vector<Sprite> more : {LessonPictures(), MenuPictures()})
        for (Sprite& s : more) out.push_back(std::move(s));
    return out;
}

// ---- effect textures ----

// Opaque RGB noise images for the camera's analogue-video effect; each channel holds its own pattern.
bool WriteNoiseImage(const std::string& path, int w, int h,
                     const std::function<void(int, int, double rgb[3])>& pixel) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    // The callback runs once per pixel, row by row from the left. VhsGrain draws from one
    // generator in that order, so another order would give another picture.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double rgb[3] = {0, 0, 0};
            pixel(x, y, rgb);
            // Widened before the multiplication, so the offset into a large image does not
            // overflow an int.
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(std::lround(std::clamp(rgb[c], 0.0, 1.0) * 255));
            p[3] = 255;
        }
    return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

// Grain: independent white noise in each channel, tiling.
bool VhsGrain(const std::string& path) {
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> u(0, 1);
    return WriteNoiseImage(path, 256, 256, [&](int, int, double rgb[3]) {
        // Each value is unrelated to its neighbours, so no seam can be seen where copies of the
        // picture meet.
        for (int c = 0; c < 3; ++c) rgb[c] = u(rng);
    });
}

// Scan-line noise, one column per video frame: red a random sideways offset per line, green a smooth wobble
// down the picture (the tracking band's tear), blue rare bright runs of lines (glitch blocks).
bool VhsLines(const std::string& path) {
    constexpr int SIZE = 256;
    std::mt19937 rng(22);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<double> wobble(SIZE * SIZE), glitch(SIZE * SIZE, 0.0), jitter(SIZE * SIZE);
    // Each column is built on its own, but all draw from the one generator, so adding or moving a
    // draw changes everything after it.
    for (int x = 0; x < SIZE; ++x) {
        // Value noise along the lines, tiling: a few random knots joined by smooth steps.
        constexpr int KNOTS = 8;
        double knots[KNOTS];
        for (double& k : knots) k = u(rng);
        for (int y = 0; y < SIZE; ++y) {
            // Eight knots over 256 lines put one every 32 lines.
            double at = static_cast<double>(y) * KNOTS / SIZE;
            int k0 = static_cast<int>(at) % KNOTS;
            double f = at - std::floor(at), s = f * f * (3 - 2 * f);
            // The knot after the last is the first again, so the bottom joins the top. At y = 240
            // the position is 7.5, and the value is halfway between knots 7 and 0. The smooth step
            // also makes the slope zero at each knot, so there are no kinks.
            wobble[y * SIZE + x] = knots[k0] + (knots[(k0 + 1) % KNOTS] - knots[k0]) * s;
            jitter[y * SIZE + x] = u(rng);
        }
        // None to three runs of 2 to 15 lines, each with a level from 0.6 up to 1, so on average
        // about 5 percent of a column is lit or less where runs overlap.
        int runs = static_cast<int>(u(rng) * 4);
        for (int r = 0; r < runs; ++r) {
            int start = static_cast<int>(u(rng) * SIZE), length = 2 + static_cast<int>(u(rng) * 14);
            double level = 0.6 + 0.4 * u(rng);
            for (int y = start; y < start + length; ++y) glitch[(y % SIZE) * SIZE + x] = level;
        }
    }
    return WriteNoiseImage(path, SIZE, SIZE, [&](int x, int y, double rgb[3]) {
        rgb[0] = jitter[y * SIZE + x];
        rgb[1] = wobble[y * SIZE + x];
        rgb[2] = glitch[y * SIZE + x];
    });
}

}  // namespace

// Returns 2 for wrong usage, 1 if a file could not be written and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <assets folder>\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    fs::path root = argv[1];
    // Folders that exist already are accepted. If one cannot be made, this form throws and the run
    // ends here.
    fs::create_directories(root / "sounds");
    fs::create_directories(root / "sprites");
    fs::create_directories(root / "textures");
    // A failed file is reported and counted, and the work goes on, so one run names each file that
    // failed.
    int failures = 0;
    auto wav = [&](const char* name, const Samples& s) {
        std::string path = (root / "sounds" / (std::string(name) + ".wav")).string();
        if (!WriteWav(path, s)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    };
    wav("button_hover", Blip(0.05, 1800, 1500, 0.012, 0.30));
    wav("button_click", Blip(0.09, 900, 500, 0.025, 0.55, 0.15, 2));
    wav("tile_hover", Blip(0.06, 1300, 1150, 0.015, 0.28));
    wav("tile_click", Blip(0.12, 700, 380, 0.035, 0.55, 0.1, 3));
    wav("highlight_hover", Blip(0.04, 2400, 2200, 0.008, 0.18));
    wav("tab_hover", Blip(0.05, 1600, 1600, 0.010, 0.22));
    wav("tab_click", Blip(0.08, 1100, 800, 0.020, 0.45, 0.1, 4));
    wav("selector_step", Blip(0.05, 1400, 1000, 0.012, 0.35, 0.05, 5));
    {
        Samples back = Blip(0.07, 900, 850, 0.02, 0.4);
        // The second, lower blip starts 10 ms before the first ends and makes the sound 0.14 s
        // long in all.
        Mix(back, Blip(0.08, 600, 560, 0.025, 0.4), 0.06);
        wav("go_back", FadeOut(std::move(back)));
    }
    // The notification rises from its first tone to its second; the warning falls.
    wav("notification", Chime(659.25, 880.0, 0.35));
    wav("warning", Chime(523.25, 392.0, 0.4));
    // Each band has twice the pitch of the one before, with a quicker tremble and less noise.
    // Different seeds keep their noise beds from being the same.
    wav("motor_low", Motor(95, 3, 0.5, 11));
    wav("motor_mid", Motor(190, 5, 0.35, 12));
    wav("motor_high", Motor(380, 7, 0.25, 13));
    wav("angular_whine", Whine());
    wav("manoeuvre_noise", ManoeuvreNoise());

    // The canvas takes its size from the sprite, which has to match the positions its drawing
    // uses. Sprites of the same name would write to the same file, the later one winning.
    for (const Sprite& s : Sprites()) {
        Canvas c(s.w, s.h);
        s.draw(c);
        std::string path = (root / "sprites" / (s.name + ".png")).string();
        if (!c.Save(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    // The texture makers write their own files, unlike the sprites, so here only the name and the
    // function are paired.
    for (auto [name, make] : {std::pair{"vhs_grain", &VhsGrain}, std::pair{"vhs_lines", &VhsLines}}) {
        std::string path = (root / "textures" / (std::string(name) + ".png")).string();
        if (!make(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
