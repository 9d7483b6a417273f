#pragma once
// Names by which the system finds the scenes and templates supplied with the application.

namespace nimbrel {

struct SceneNames {
    static constexpr const char* SPLASH = "Splash";
    static constexpr const char* BACKGROUND = "Background";
    static constexpr const char* MENU = "Menu";
    // Map scenes; each name is also the folder of the map's tracks, highscores and ghosts.
    static constexpr const char* STADIUM = "Stadium";
    static constexpr const char* QUARRY = "Quarry";
    static constexpr const char* WAREHOUSE = "Warehouse";
};

struct TemplateNames {
    static constexpr const char* UI_AUDIO_SOURCE = "UIAudioSource";
    static constexpr const char* DRONE = "Drone";  // registered by DroneTemplates
};

// Every map scene has one object of this name where a free flight starts: on the ground, nose along its +Z.
inline constexpr const char* SPAWN_POINT_NAME = "SpawnPoint";

}  // namespace nimbrel
