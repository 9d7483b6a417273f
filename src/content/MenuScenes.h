#pragma once
// Builders of the scenes around the flights. The splash scene comes first and holds the managers the start-up
// needs before anything else exists; they survive scene changes from their set-up on. The background scene is
// the menu backdrop; the menu scene holds the settings store, the drone spawner and every menu screen.
namespace nimbrel {

class Scene;
struct PromoSource;
struct SimDataServer;

// The start-up updates from `data`.
void BuildSplashScene(Scene& scene, const SimDataServer& data);
void BuildBackgroundScene(Scene& scene);
// The main menu's banner shows the list of `promo`.
void BuildMenuScene(Scene& scene, const PromoSource& promo);
// The templates these scenes instantiate by name (the pooled interface-sound object).
void RegisterMenuTemplates();

}  // namespace nimbrel
