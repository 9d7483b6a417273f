#pragma once
// One picture the generator writes to sprites/<name>.png.
#include <functional>
#include <string>

#include "Canvas.h"

namespace assetgen {

struct Sprite {
    std::string name;
    std::function<void(Canvas&)> draw;
    int w, h;
};

}  // namespace assetgen
