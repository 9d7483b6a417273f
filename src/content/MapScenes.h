#pragma once
// Builders of the map scenes. Each map has ground, boundary walls, obstacles to fly around and through, a
// sky, a sun, and a spawn point at the origin, where the drone appears when the map has been loaded.
namespace nimbrel {

class Scene;

// The training map: a sports stadium with stands, floodlight masts and goal frames on the field.
void BuildStadiumMap(Scene& scene);
// An open quarry: a ring of cliffs, rock pillars, boulders, ramps and a trestle to fly under, in dusty air.
void BuildQuarryMap(Scene& scene);
// An indoor warehouse: pillars, roof trusses, pallet racks and stacked containers.
void BuildWarehouseMap(Scene& scene);

}  // namespace nimbrel
