#pragma once
// Textures our maps are painted with, made from code so nothing has to be drawn by hand. Each is seeded, so a
// map looks the same on every start. Surfaces carry a coarse pattern on purpose: a pilot judges speed and
// height from the ground sliding by.
#include <memory>

#include "engine/render/Color.h"

namespace nimbrel {

class Texture2D;

struct ProceduralTextures {
    // Speckled noise around `base`, with a faint grid every `cellPixels` pixels.
    static std::shared_ptr<Texture2D> Ground(Color base, float variation, int cellPixels, unsigned seed,
                                             int size = 128);
    // Two-colour checker of `cells` x `cells` squares.
    static std::shared_ptr<Texture2D> Checker(Color a, Color b, int cells, int size = 64);
    // Horizontal bands (stadium seating, shelving, container ribs).
    static std::shared_ptr<Texture2D> Stripes(Color a, Color b, int stripes, int size = 64);
};

}  // namespace nimbrel
