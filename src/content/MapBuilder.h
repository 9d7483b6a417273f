#pragma once
// Builds the scenery of a map scene from the renderer's shapes, each solid one with a matching static
// collider, under one root object. Shapes share one unit mesh per kind and are sized by their scale, so the
// renderer can batch everything that shares a material.
#include <memory>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/render/Color.h"
#include "race/MapBoundsData.h"

namespace nimbrel {

class GameObject;
class Material;
class Mesh;
class Texture2D;
class Transform;

class MapBuilder {
public:
    explicit MapBuilder(const std::string& mapName);

    Transform* Root() const { return _root; }

    static std::shared_ptr<Material> Lit(Color color, std::shared_ptr<Texture2D> texture = {});
    static std::shared_ptr<Material> Unlit(Color color);

    // A flat ground in XZ at height y, its texture repeated every `tileMetres`; solid below its surface.
    GameObject* Ground(const std::string& name, float width, float depth, float y,
                       const std::shared_ptr<Material>& material, float tileMetres);
    // A box standing on `base` (the middle of its bottom face), turned by `euler` degrees about that point.
    GameObject* Box(const std::string& name, Vector3 base, Vector3 size,
                    const std::shared_ptr<Material>& material, Vector3 euler = {}, bool solid = true);
    // A vertical cylinder standing on `base`.
    GameObject* Cylinder(const std::string& name, Vector3 base, float radius, float height,
                         const std::shared_ptr<Material>& material, bool solid = true);
    GameObject* Sphere(const std::string& name, Vector3 centre, float radius,
                       const std::shared_ptr<Material>& material, bool solid = true);
    // Four walls around the rectangle [-halfX, halfX] x [-halfZ, halfZ], standing on y = 0.
    void Walls(float halfX, float halfZ, float height, float thickness,
               const std::shared_ptr<Material>& material);
    // A gradient dome around the map (seen from inside, not lit, casting no shadows).
    GameObject* Sky(Color horizon, Color zenith, float radius = 800.0f);
    // The sun along `euler`; also sets the ambient light and, when fogEnd > 0, linear fog.
    GameObject* Sun(Vector3 euler, Color color, float intensity, Color ambient, Color fogColor = {},
                    float fogStart = 0, float fogEnd = 0);
    // The scene's post-processing volume; its profile holds the motion blur the FPV camera switches.
    GameObject* PostProcessing();
    // The drone's band and whine sounds, heard while the map is loaded.
    GameObject* DroneSounds();
    // The map's bounds, their floor's top at `floorTop` (under the ground, so that only a fall through it
    // touches it): a regular polygon or a rectangle of walls from the data, and their controller.
    GameObject* Bounds(MapBoundsData data, bool regularPolygon, float floorTop);
    // The free-flight start: on the ground at `position`, nose along `headingDegrees`.
    GameObject* SpawnPoint(Vector3 position, float headingDegrees);

private:
    GameObject* Shape(const std::string& name, const std::shared_ptr<Mesh>& mesh,
                      const std::shared_ptr<Material>& material);

    Transform* _root = nullptr;
};

}  // namespace nimbrel
