#pragma once
// The catalogue of flyable maps. A map's scene name is also the folder name of its tracks, highscores and
// ghosts.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel {

class Sprite;

struct Map {
    std::string BuildSceneName;
    // The picture of the map's tile on the map screen.
    std::shared_ptr<Sprite> MapSprite;
    // A hidden map gets no tile, but it is still a game scene.
    bool IsHidden = false;
};

struct Maps {
    std::vector<Map> Data;

    // The entry whose scene name matches exactly (case-sensitive), or none.
    const Map* Find(std::string_view buildSceneName) const {
        for (const Map& map : Data)
            if (map.BuildSceneName == buildSceneName) return &map;
        return nullptr;
    }
};

}  // namespace nimbrel
