/*
 * Assembles a map's scenery from simple shapes, lights and helper objects, all parented to one
 * root that the constructor makes. Box, cylinder and sphere share unit meshes and differ only in
 * their transform and material, while ground and sky get meshes of their own because their vertex
 * data is edited. Colliders are added on the same object, so they follow its transform. Sun also
 * changes scene-wide render settings, so a later call replaces what an earlier one set.
 */
#include "content/MapBuilder.h"

#include <algorithm>
#include <vector>

#include "content/ContentNames.h"
#include "content/DroneSounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "race/MapBoundsController.h"
#include "race/MapBoundsGenerator.h"

namespace nimbrel {
namespace {
// Unit shapes, made once: sized per object by its scale.
const std::shared_ptr<Mesh>& UnitBox() {
    static const std::shared_ptr<Mesh> mesh = Mesh::CreateBox(Vector3::One());
    return mesh;
}
// Diameter and height are both 1, so an object's scale reads directly as diameter, height,
// diameter.
const std::shared_ptr<Mesh>& UnitCylinder() {
    static const std::shared_ptr<Mesh> mesh = Mesh::CreateCylinder(0.5f, 1.0f, 20);
    return mesh;
}
const std::shared_ptr<Mesh>& UnitSphere() {
    static const std::shared_ptr<Mesh> mesh = Mesh::CreateSphere(0.5f, 16, 12);
    return mesh;
}

// Solid: a bare triangle shell lets a thin, fast drone through.
void AddConvexMeshCollider(GameObject* object, const Mesh& mesh) {
    // Copied because the mesh keeps unsigned indices and the collider takes a vector of int.
    std::vector<int> indices(mesh.Indices().begin(), mesh.Indices().end());
    auto* collider = object->AddComponent<MeshCollider>();
    collider->SetConvex(true);
    collider->SetMesh(mesh.Vertices(), std::move(indices));
}
}  // namespace

MapBuilder::MapBuilder(const std::string& mapName) {
    _root = GameObject::Create(mapName + " Scenery")->GetTransform();
}

std::shared_ptr<Material> MapBuilder::Lit(Color color, std::shared_ptr<Texture2D> texture) {
    auto material = Material::Create(Shader::LIT);
    material->SetColor(color);
    // A null texture is allowed and simply leaves the material with its plain colour.
    if (texture) material->SetTexture(Material::MAIN_TEXTURE, std::shared_ptr<Texture>(std::move(texture)));
    return material;
}

std::shared_ptr<Material> MapBuilder::Unlit(Color color) {
    auto material = Material::Create(Shader::UNLIT);
    material->SetColor(color);
    return material;
}

GameObject* MapBuilder::Shape(const std::string& name, const std::shared_ptr<Mesh>& mesh,
                              const std::shared_ptr<Material>& material) {
    return CreateMeshObject(name, mesh, material, _root);
}

GameObject* MapBuilder::Ground(const std::string& name, float width, float depth, float y,
                               const std::shared_ptr<Material>& material, float tileMetres) {
    // One cell per 25 metres of the longer side, kept between 1 and 16: 100 metres give 4, 10
    // metres round down to 0 and are raised to 1, 1000 metres would give 40 and stop at 16.
    const int cells = std::clamp(static_cast<int>(std::max(width, depth) / 25.0f), 1, 16);
    std::shared_ptr<Mesh> mesh = Mesh::CreatePlane(width, depth, cells);
    std::vector<Vector2> uv = mesh->UVs();
    // Turns the plane's UVs into tile counts, so texture detail keeps its real size on any ground:
    // 100 metres with tiles of 4 metres repeat 25 times. `tileMetres` must not be zero. The mesh
    // is made for this ground alone, so no other object is affected.
    for (Vector2& p : uv) p = {p.x * width / tileMetres, p.y * depth / tileMetres};
    mesh->SetUVs(std::move(uv));
    GameObject* ground = Shape(name, mesh, material);
    ground->GetTransform()->SetLocalPosition({0, y, 0});
    // A slab under the surface: nothing that lands fast can tunnel through a thin floor.
    auto* collider = ground->AddComponent<BoxCollider>();
    collider->SetSize({width, 2.0f, depth});
    // Two metres thick and centred one metre down, so the slab's top is level with the visible
    // surface.
    collider->SetCenter({0, -1.0f, 0});
    return ground;
}

// `base` is the middle of the bottom face, and the box turns about that point, not about its
// centre.
GameObject* MapBuilder::Box(const std::string& name, Vector3 base, Vector3 size,
                            const std::shared_ptr<Material>& material, Vector3 euler, bool solid) {
    GameObject* box = Shape(name, UnitBox(), material);
    Transform* t = box->GetTransform();
    const Quaternion rotation = Quaternion::Euler(euler);
    // The step from base to centre is rotated too. A box 4 high turned 90 degrees about Z has its
    // centre 2 to the side of `base`; without the rotation it would lie 2 above it.
    t->SetLocalPosition(base + rotation * Vector3(0, size.y * 0.5f, 0));
    t->SetLocalRotation(rotation);
    t->SetLocalScale(size);
    if (solid) box->AddComponent<BoxCollider>();
    return box;
}

GameObject* MapBuilder::Cylinder(const std::string& name, Vector3 base, float radius, float height,
                                 const std::shared_ptr<Material>& material, bool solid) {
    GameObject* cylinder = Shape(name, UnitCylinder(), material);
    Transform* t = cylinder->GetTransform();
    t->SetLocalPosition(base + Vector3(0, height * 0.5f, 0));
    // A radius of 2 and a height of 5 give a scale of 4, 5, 4. The collider below takes the unit
    // mesh's vertices and depends on this scale for its size.
    t->SetLocalScale({radius * 2.0f, height, radius * 2.0f});
    if (solid) AddConvexMeshCollider(cylinder, *UnitCylinder());
    return cylinder;
}

GameObject* MapBuilder::Sphere(const std::string& name, Vector3 centre, float radius,
                               const std::shared_ptr<Material>& material, bool solid) {
    GameObject* sphere = Shape(name, UnitSphere(), material);
    Transform* t = sphere->GetTransform();
    t->SetLocalPosition(centre);
    t->SetLocalScale(Vector3::One() * (radius * 2.0f));
    // The radius is in local units: 0.5 times the scale of twice the radius gives the wanted size.
    if (solid) sphere->AddComponent<SphereCollider>()->SetRadius(0.5f);
    return sphere;
}

void MapBuilder::Walls(float halfX, float halfZ, float height, float thickness,
                       const std::shared_ptr<Material>& material) {
    const float t = thickness;
    // North and south are longer by one thickness at each end and so close the corners; east and
    // west fit between them. With halfX 50 and thickness 1 the north wall is 102 long. The inner
    // faces lie exactly on halfX and halfZ.
    Box("Wall North", {0, 0, halfZ + t * 0.5f}, {halfX * 2.0f + t * 2.0f, height, t}, material);
    Box("Wall South", {0, 0, -halfZ - t * 0.5f}, {halfX * 2.0f + t * 2.0f, height, t}, material);
    Box("Wall East", {halfX + t * 0.5f, 0, 0}, {t, height, halfZ * 2.0f}, material);
    Box("Wall West", {-halfX - t * 0.5f, 0, 0}, {t, height, halfZ * 2.0f}, material);
}

GameObject* MapBuilder::Sky(Color horizon, Color zenith, float radius) {
    std::shared_ptr<Mesh> dome = Mesh::CreateSphere(radius, 32, 16);
    std::vector<Color> colors;
    colors.reserve(dome->Vertices().size());
    for (const Vector3& v : dome->Vertices()) {
        // Vertices below the horizon clamp to 0 and take the plain horizon colour.
        const float up = std::clamp(v.y / radius, 0.0f, 1.0f);
        // The root makes the colour change fastest near the horizon: a quarter of the way up, at
        // 0.25, the blend is already half zenith.
        const float t = std::sqrt(up);
        colors.push_back({horizon.r + (zenith.r - horizon.r) * t, horizon.g + (zenith.g - horizon.g) * t,
                          horizon.b + (zenith.b - horizon.b) * t, 1.0f});
    }
    dome->SetColors(std::move(colors));
    // Seen from inside: turn every triangle round.
    std::vector<uint32_t> indices = dome->Indices();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
    dome->SetTriangles(std::move(indices));
    // The gradient is in the vertex colours, so the material itself stays white.
    GameObject* sky = Shape("Sky", dome, Unlit(Color::White()));
    auto* renderer = sky->GetComponent<MeshRenderer>();
    // The dome surrounds the whole map, so as a shadow caster it would stand between the sun and
    // the scenery.
    renderer->SetCastShadows(ShadowCastingMode::OFF);
    renderer->SetReceiveShadows(false);
    return sky;
}

GameObject* MapBuilder::Sun(Vector3 euler, Color color, float intensity, Color ambient, Color fogColor,
                            float fogStart, float fogEnd) {
    GameObject* sun = GameObject::Create("Sun", _root);
    sun->GetTransform()->SetLocalEulerAngles(euler);
    auto* light = sun->AddComponent<Light>();
    light->SetColor(color);
    light->SetIntensity(intensity);
    light->SetShadows(LightShadows::SOFT);
    light->SetShadowStrength(0.75f);
    RenderSettings::SetAmbientLight(ambient);
    // A `fogEnd` of zero or less switches fog off, and the colour and distances then keep their
    // former values.
    RenderSettings::SetFog(fogEnd > 0.0f);
    if (fogEnd > 0.0f) {
        RenderSettings::SetFogColor(fogColor);
        RenderSettings::SetFogDistances(fogStart, fogEnd);
    }
    return sun;
}

GameObject* MapBuilder::PostProcessing() {
    GameObject* volume = GameObject::Create("Post-processing Volume", _root);
    volume->AddComponent<PostProcessVolume>()->Profile()->AddSettings<MotionBlur>();
    return volume;
}

GameObject* MapBuilder::DroneSounds() {
    return DroneSounds::CreateSoundDrivers(_root);
}

GameObject* MapBuilder::Bounds(MapBoundsData data, bool regularPolygon, float floorTop) {
    GameObject* bounds = GameObject::Create("Map Bounds", _root);
    // Raises the whole object, so the generator's walls are placed relative to the floor's top.
    bounds->GetTransform()->SetLocalPosition({0, floorTop, 0});
    // The builder stays on the object, so a tool can still reset the bounds or resize them in place.
    auto* generator = bounds->AddComponent<MapBoundsGenerator>();
    // The data has to be in place before either Generate call. The controller later gets the
    // generator's data, not the argument, so both work from the same values.
    generator->SetData(data);
    if (regularPolygon)
        generator->GenerateRegularPolygon();
    else
        generator->GenerateRectangle();
    // Added once the walls stand: it gathers them when it is enabled.
    bounds->AddComponent<MapBoundsController>()->SetData(generator->Data());
    return bounds;
}

// The heading turns the point about the vertical axis only, so it is level whatever value is
// passed.
GameObject* MapBuilder::SpawnPoint(Vector3 position, float headingDegrees) {
    GameObject* spawn = GameObject::Create(SPAWN_POINT_NAME, _root);
    spawn->GetTransform()->SetLocalPosition(position);
    spawn->GetTransform()->SetLocalEulerAngles({0, headingDegrees, 0});
    return spawn;
}

}  // namespace nimbrel
