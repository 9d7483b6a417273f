/*
 * Computes each splash frame with plain arithmetic and keeps nothing between calls, so frames can
 * be asked for in any order. DecodeFrame turns the index into a time, and the time into a camera
 * position and a brightness, then paints back to front: sky and floor rows first, gates over them.
 * The camera path and the drawn gates take their sideways places from the same GateX, which keeps
 * the flight in step with the gates.
 */
#include "content/SplashAnimation.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {
namespace {

struct Rgb {
    float r, g, b;
};

// t is not clamped here; the callers keep it between 0 (all a) and 1 (all b).
Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

constexpr Rgb SKY_TOP{0.03f, 0.05f, 0.10f};
constexpr Rgb SKY_HORIZON{0.16f, 0.26f, 0.42f};
constexpr Rgb GROUND{0.05f, 0.08f, 0.09f};
constexpr Rgb GRID{0.10f, 0.75f, 0.80f};
constexpr Rgb GATE{1.0f, 0.45f, 0.05f};

constexpr float HORIZON = 0.54f;       // of the height, from the top
constexpr float CAMERA_HEIGHT = 1.4f;  // metres above the floor
constexpr float SPEED = 30.0f;         // metres per second
constexpr float GRID_SPACING = 4.0f;   // metres
constexpr float FOG_DISTANCE = 70.0f;  // metres where everything has faded into the horizon
constexpr float FIRST_GATE = 15.0f;    // metres ahead at the start; the last frame has one 12 m ahead
constexpr float GATE_SPACING = 14.0f;
constexpr int GATE_COUNT = 5;
constexpr float GATE_SIZE = 2.4f;  // outer side, metres
constexpr float GATE_BAR = 0.28f;
constexpr float GATE_CENTRE_HEIGHT = 1.7f;
constexpr float DIMMED_END = 0.45f;  // brightness of the last frame
constexpr float DIM_SECONDS = 0.5f;

float GateX(int gate) {
    return std::sin(static_cast<float>(gate) * 1.7f) * 2.5f;
}

// The drone weaves towards the next gate's line.
float CameraX(float z) {
    // g counts gates: 0 at the first, 15 m out, and 1 at the next, 29 m out. At z = 22 it is 0.5,
    // so the camera is halfway between the two, at about 1.24 m.
    float g = (z - FIRST_GATE) / GATE_SPACING;
    int before = static_cast<int>(std::floor(g));
    float t = std::clamp(g - static_cast<float>(before), 0.0f, 1.0f);
    // Smoothstep is flat at both ends, so the sideways speed drops to zero at a gate and the path
    // has no kink there.
    t = t * t * (3 - 2 * t);
    return GateX(std::max(before, 0)) * (1 - t) + GateX(before + 1) * t;
}

void Put(uint8_t* pixel, Rgb c, float brightness) {
    // The clamp must come before the cast, because converting a float outside the byte's range is
    // undefined. Adding 0.5 rounds to the nearest value.
    pixel[0] = static_cast<uint8_t>(std::clamp(c.r * brightness, 0.0f, 1.0f) * 255.0f + 0.5f);
    pixel[1] = static_cast<uint8_t>(std::clamp(c.g * brightness, 0.0f, 1.0f) * 255.0f + 0.5f);
    pixel[2] = static_cast<uint8_t>(std::clamp(c.b * brightness, 0.0f, 1.0f) * 255.0f + 0.5f);
    pixel[3] = 255;
}

}  // namespace

// The buffer must hold 480 x 216 x 4 = 414720 bytes; every pixel is written, with full alpha.
void SplashAnimation::DecodeFrame(int index, uint8_t* rgba) const {
    const float time = static_cast<float>(index) / FRAME_RATE;
    const float length = static_cast<float>(FRAME_COUNT) / FRAME_RATE;
    // Brightness stays at 1 for the first second, then falls linearly: frame 30, at 1.25 s, gets
    // 0.725.
    const float brightness =
        1.0f - (1.0f - DIMMED_END) * std::clamp((time - (length - DIM_SECONDS)) / DIM_SECONDS, 0.0f, 1.0f);
    const float cameraZ = SPEED * time;
    const float cameraX = CameraX(cameraZ);
    const float cx = WIDTH * 0.5f;
    const float horizon = HEIGHT * HORIZON;
    const float focal = WIDTH * 0.55f;

    for (int y = 0; y < HEIGHT; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        // y counts from the top of the picture but the buffer starts with the bottom row, so the
        // rows are flipped here and again for the gates.
        uint8_t* row = rgba + static_cast<size_t>(HEIGHT - 1 - y) * WIDTH * 4;
        if (py < horizon) {
            Rgb sky = Mix(SKY_TOP, SKY_HORIZON, std::pow(py / horizon, 2.2f));
            for (int x = 0; x < WIDTH; ++x) Put(row + x * 4, sky, brightness);
            continue;
        }
        // The floor row at this height lies at one depth; its grid lines fade with it.
        const float depth = focal * CAMERA_HEIGHT / std::max(py - horizon, 0.5f);
        // The bottom row lies about 3.7 m ahead; from 70 m on the floor is pure horizon colour,
        // which hides the seam with the sky.
        const float fog = std::clamp(depth / FOG_DISTANCE, 0.0f, 1.0f);
        const float worldZ = cameraZ + depth;
        const float pixelMetres = depth / focal;
        // The remainder is the signed distance to the nearest multiple of the spacing: 47 m gives
        // -1, so the line at 48 m is 1 m away.
        const float zLine = std::abs(std::remainder(worldZ, GRID_SPACING));
        // A line fades out over 1.5 pixels or 4 cm, whichever is larger; the 4 cm applies nearer
        // than about 7 m.
        const float zWeight = std::clamp(1.0f - zLine / std::max(pixelMetres * 1.5f, 0.04f), 0.0f, 1.0f);
        for (int x = 0; x < WIDTH; ++x) {
            const float worldX = cameraX + (static_cast<float>(x) + 0.5f - cx) * pixelMetres;
            const float xLine = std::abs(std::remainder(worldX, GRID_SPACING));
            const float xWeight = std::clamp(1.0f - xLine / std::max(pixelMetres * 1.5f, 0.04f), 0.0f, 1.0f);
            // Far lines are thinner than a pixel; they fade out instead of breaking into dots.
            Rgb floor = Mix(GROUND, GRID, std::max(xWeight, zWeight) * 0.8f * (1.0f - fog) * (1.0f - fog));
            Put(row + x * 4, Mix(floor, SKY_HORIZON, fog), brightness);
        }
    }

    // Gates far to near, so a nearer one covers a farther one.
    for (int gate = GATE_COUNT - 1; gate >= 0; --gate) {
        const float depth = FIRST_GATE + GATE_SPACING * static_cast<float>(gate) - cameraZ;
        // Gates behind or almost at the camera are skipped, since dividing by their depth would
        // give negative or huge sizes.
        if (depth < 0.6f || depth > FOG_DISTANCE) continue;
        const float scale = focal / depth;
        const float sx = cx + (GateX(gate) - cameraX) * scale;
        const float sy = horizon - (GATE_CENTRE_HEIGHT - CAMERA_HEIGHT) * scale;
        const float half = GATE_SIZE * 0.5f * scale;
        const float inner = half - GATE_BAR * scale;
        const Rgb colour = Mix(GATE, SKY_HORIZON, std::clamp(depth / FOG_DISTANCE, 0.0f, 1.0f));
        // The box is cut to the picture, so a gate wholly outside leaves an empty loop and no
        // write leaves the buffer.
        const int x0 = std::max(0, static_cast<int>(sx - half)),
                  x1 = std::min(WIDTH, static_cast<int>(sx + half) + 1);
        const int y0 = std::max(0, static_cast<int>(sy - half)),
                  y1 = std::min(HEIGHT, static_cast<int>(sy + half) + 1);
        for (int y = y0; y < y1; ++y) {
            const float dy = std::abs(static_cast<float>(y) + 0.5f - sy);
            for (int x = x0; x < x1; ++x) {
                const float dx = std::abs(static_cast<float>(x) + 0.5f - sx);
                // The larger of the two distances measures in squares, so the band between inner
                // and half is a square frame with an open middle.
                const float d = std::max(dx, dy);
                if (d <= half && d >= inner)
                    Put(rgba + (static_cast<size_t>(HEIGHT - 1 - y) * WIDTH + x) * 4, colour, brightness);
            }
        }
    }
}

}  // namespace nimbrel
