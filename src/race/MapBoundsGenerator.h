#pragma once
// Builds a map's bounds when its scene is built: the walls, then the roof, then the floor, each a trigger box
// with a MapBoundsCollider, as children of one object. The walls form a regular polygon around that object's
// origin or a rectangle; the builder writes what it made (sizes, centres, the outer radius) back into the
// data.
#include "race/MapBoundsData.h"

namespace nimbrel {

class GameObject;
class Transform;

class MapBoundsGenerator {
public:
    // `_wallCountRegPolygon` walls named "Wall_00", "Wall_01", ..., their inner faces `_inRadius` from the
    // centre.
    static void GenerateRegularPolygon(Transform& parent, MapBoundsData& data);
    // `_wallCountPolygon` walls round a rectangle of `_wallLengthSizePolygon` along X by
    // `_wallWidthSizePolygon` along Z.
    static void GenerateRectangle(Transform& parent, MapBoundsData& data);
    // Destroys what was built and clears the state flags.
    static void Remove(Transform& parent, MapBoundsData& data);

private:
    static GameObject* Box(Transform& parent, const char* name, Vector3 size, Vector3 center);
    static void RoofAndFloor(Transform& parent, MapBoundsData& data, Vector3 span);
};

}  // namespace nimbrel
