// Writes <folder>/<map>.png for every map of the catalogue, rendered from the map's own scene.
#include <cstdio>
#include <memory>
#include <string>

#include "content/Content.h"
#include "content/MapTiles.h"
#include "core/Maps.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"

// Opens a hidden window of exactly the tile's size, then sets up the render system and registers
// the content before the first map is rendered. Each map's BuildSceneName both selects the scene
// and names the PNG. A tile that fails to render or write is logged and counted while the loop
// goes on, so one bad map does not block the others. The exit code is 2 for wrong arguments and 1
// for a missing window or any failed tile.
int main(int argc, char** argv) {
    using namespace nimbrel;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    Engine engine;
    WindowOptions options;
    options.Width = MapTiles::WIDTH;
    options.Height = MapTiles::HEIGHT;
    options.Hidden = true;
    std::unique_ptr<Window> window = Window::Open(options);
    if (!window) return 1;
    engine.GetSystem<RenderSystem>();
    RegisterContent();
    int failures = 0;
    for (const Map& map : CreateMapCatalogue().Data) {
        std::shared_ptr<Texture2D> tile = MapTiles::Render(map.BuildSceneName);
        const std::string path = folder + "/" + map.BuildSceneName + ".png";
        if (tile && tile->WritePng(path)) {
            Log::Info(Str("Map tile written: ", path));
        } else {
            Log::Error(Str("Map tile failed: ", path));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
