#pragma once
// The tile picture of a map, rendered from the map itself: its scene seen from a vantage point that shows
// what the map is about. Needs an open window (a GL context) and a running engine.
#include <memory>
#include <string>

namespace nimbrel {

class Texture2D;

struct MapTiles {
    static constexpr int WIDTH = 256;
    static constexpr int HEIGHT = 144;

    // Loads the map's scene alone, draws it into a WIDTH x HEIGHT image and unloads nothing (the caller
    // decides what comes next). None (logged) for an unknown map or without a GL context.
    static std::shared_ptr<Texture2D> Render(const std::string& mapName);
};

}  // namespace nimbrel
