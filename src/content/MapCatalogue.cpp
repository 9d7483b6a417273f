#include "content/Content.h"
#include "content/ContentNames.h"
#include "core/Maps.h"
#include "engine/core/AssetPath.h"
#include "engine/ui/Sprite.h"

namespace nimbrel {

Maps CreateMapCatalogue() {
    // One catalogue per process: every screen that shows a map's picture shares its sprite.
    static const Maps catalogue = [] {
        Maps maps;
        for (const char* name : {SceneNames::STADIUM, SceneNames::QUARRY, SceneNames::WAREHOUSE}) {
            Map map;
            map.BuildSceneName = name;
            // A missing picture leaves the tile blank; the map stays flyable.
            map.MapSprite = Sprite::LoadPng(AssetPath(std::string("maps/") + name + ".png"));
            maps.Data.push_back(std::move(map));
        }
        return maps;
    }();
    return catalogue;
}

}  // namespace nimbrel
