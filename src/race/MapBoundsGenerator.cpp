/*
 * Builds the trigger boxes that enclose a map, as children of a parent transform, in the shape of
 * a regular polygon or a rectangle. Parameters are checked first, then Measure writes the derived
 * sizes into the data, and the placement functions turn those into one box each. Generating
 * replaces all children, whereas UpdateBoxes adjusts the standing boxes in place and rebuilds only
 * when they no longer fit the data. The presence and shape flags in the data record what stands,
 * so they must change together with the boxes.
 */
#include "race/MapBoundsGenerator.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "race/MapBoundsCollider.h"

namespace nimbrel {
namespace {

enum class Shape { REGULAR_POLYGON, RECTANGLE };

// Where one box goes: its collider's size and centre, and its object's place below the builder.
struct Placement {
    Vector3 Size, Center, Position;
    Quaternion Rotation;
};

int WallCount(const MapBoundsData& data, Shape shape) {
    return shape == Shape::REGULAR_POLYGON ? data._wallCountRegPolygon : data._wallCountPolygon;
}

// Says why the data cannot make bounds, or nothing. A roof or floor of no thickness is a flat trigger, which
// is what a reset asks for; every other size must be above zero, or the boxes would be flat or inside out.
std::string Refusal(const MapBoundsData& data, Shape shape) {
    // Each check returns an empty string when the value passes, and the joining loop skips those,
    // so one message can name several faults. The isfinite test is there for infinity, which would
    // pass the comparison.
    auto above = [](const char* name, float value) {
        return std::isfinite(value) && value > 0 ? std::string() : Str(name, " must be above 0, not ", value);
    };
    auto notBelow = [](const char* name, float value) {
        return std::isfinite(value) && value >= 0 ? std::string()
                                                  : Str(name, " must not be below 0, not ", value);
    };
    std::vector<std::string> faults;
    if (shape == Shape::REGULAR_POLYGON) {
        // Two walls would make the half angle in Measure 0, and the wall length divides by its
        // tangent.
        if (data._wallCountRegPolygon < 3)
            faults.push_back(
                Str("a regular polygon needs at least 3 walls, not ", data._wallCountRegPolygon));
        faults.push_back(above("the in-radius", data._inRadius));
    } else {
        if (data._wallCountPolygon < 1)
            faults.push_back(Str("a rectangle needs at least 1 wall, not ", data._wallCountPolygon));
        faults.push_back(above("the rectangle's width", data._wallWidthSizePolygon));
        faults.push_back(above("the rectangle's length", data._wallLengthSizePolygon));
        if (!std::isfinite(data._anglePerWall))
            faults.push_back(Str("the angle per wall is ", data._anglePerWall));
    }
    faults.push_back(above("the wall height", data._wallHeight));
    faults.push_back(above("the wall thickness", data._wallThickness));
    if (data._hasRoof) faults.push_back(notBelow("the roof thickness", data._roofThickness));
    if (data._hasFloor) faults.push_back(notBelow("the floor thickness", data._floorThickness));
    std::string reason;
    for (const std::string& fault : faults)
        if (!fault.empty()) reason += (reason.empty() ? "" : "; ") + fault;
    return reason;
}

// Must pass before Build or Measure is called, since neither checks the data. The outcome text
// tells the log what became of the boxes after a refusal.
bool Accepted(const MapBoundsData& data, Shape shape, std::string_view operation, std::string_view outcome) {
    const std::string reason = Refusal(data, shape);
    if (reason.empty()) return true;
    Log::Error(Str("MapBoundsGenerator :: ", operation, " :: ", reason, "; ", outcome));
    return false;
}

// Works out every size, centre and the outer radius from the parameters and writes them into the data.
void Measure(MapBoundsData& data, Shape shape) {
    const float thickness = data._wallThickness, height = data._wallHeight;
    Vector3 span;
    if (shape == Shape::REGULAR_POLYGON) {
        const float a = 360.0f / static_cast<float>(data._wallCountRegPolygon);
        const float r = data._inRadius;
        // Half the corner angle between two neighbouring walls, from which the in-radius gives the
        // length of a wall and the distance to a corner. With 4 walls and an in-radius of 250 it
        // is 45 degrees, so the walls are 500 long and the outer radius is about 353.6.
        const float halfAngle = (90.0f - a * 0.5f) * Mathf::DEG2RAD;
        data._wallDimensionsRegPolygon = {thickness, height, 2.0f * r / std::tan(halfAngle)};
        // The centre is moved out by half the thickness and up by half the height, so the inner
        // face lies at the in-radius and the wall's foot at the parent's height.
        data._wallCenterRegPolygon = {thickness * 0.5f, height * 0.5f, 0};
        data._outRadius = r / std::sin(halfAngle);
        // A square around the circle through the corners covers the polygon whatever its number of
        // walls, with the thickness added on each side. In the example above that is 2 * (353.6 +
        // 1), about 709.
        const float side = 2.0f * (data._outRadius + thickness);
        span = {side, 0, side};
    } else {
        const float length = data._wallLengthSizePolygon, width = data._wallWidthSizePolygon;
        data._wallWidthDimensionsPolygon = {thickness, height, width};
        data._wallLengthDimensionsPolygon = {thickness, height, length};
        data._wallWidthCenterPolygon = {thickness * 0.5f, height * 0.5f, 0};
        data._wallLengthCenterPolygon = data._wallWidthCenterPolygon;
        span = {length, 0, width};
    }
    data._roofAndFloorSize = span;
    if (data._hasRoof) {
        data._roofSize = {span.x, data._roofThickness, span.z};
        // Raised by half its thickness, the roof has its underside at the height RoofPlacement
        // gives it, the top of the walls. The floor is the reverse, with its upper face at height
        // 0.
        data._roofCenter = {0, data._roofThickness * 0.5f, 0};
    }
    if (data._hasFloor) {
        data._floorSize = {span.x, data._floorThickness, span.z};
        data._floorCenter = {0, -data._floorThickness * 0.5f, 0};
    }
}

// From measured data.
Placement WallPlacement(const MapBoundsData& data, Shape shape, int index) {
    const float i = static_cast<float>(index);
    if (shape == Shape::REGULAR_POLYGON) {
        const float a = 360.0f / static_cast<float>(data._wallCountRegPolygon);
        const Quaternion turn = Quaternion::Euler(0, a * i, 0);
        return {data._wallDimensionsRegPolygon, data._wallCenterRegPolygon,
                turn * Vector3(data._inRadius, 0, 0), turn};
    }
    // Even walls stand at half the length and span the width, odd ones the other way round.
    const bool even = index % 2 == 0;
    const Quaternion turn = Quaternion::Euler(0, data._anglePerWall * i, 0);
    // With the default 300 by 500 and 90 degrees per wall, walls 0 and 2 stand 250 out and are 300
    // long, and walls 1 and 3 stand 150 out and are 500 long, which closes the rectangle.
    const float distance = (even ? data._wallLengthSizePolygon : data._wallWidthSizePolygon) * 0.5f;
    return {even ? data._wallWidthDimensionsPolygon : data._wallLengthDimensionsPolygon,
            even ? data._wallWidthCenterPolygon : data._wallLengthCenterPolygon,
            turn * Vector3(distance, 0, 0), turn};
}

Placement RoofPlacement(const MapBoundsData& data) {
    return {data._roofSize, data._roofCenter, {0, data._wallHeight, 0}, Quaternion::Identity()};
}

Placement FloorPlacement(const MapBoundsData& data) {
    return {data._floorSize, data._floorCenter, {}, Quaternion::Identity()};
}

void Place(GameObject& box, const Placement& placement) {
    auto* collider = box.GetComponent<BoxCollider>();
    collider->SetSize(placement.Size);
    collider->SetCenter(placement.Center);
    box.GetTransform()->SetLocalPosition(placement.Position);
    box.GetTransform()->SetLocalRotation(placement.Rotation);
}

void Box(Transform& parent, const char* name, MapBoundsCollider::Role role, const Placement& placement) {
    GameObject* box = GameObject::Create(name, &parent);
    box->AddComponent<BoxCollider>()->SetIsTrigger(true);
    box->AddComponent<MapBoundsCollider>()->SetRole(role);
    Place(*box, placement);
}

void Build(Transform& parent, MapBoundsData& data, Shape shape) {
    // Remove clears the shape flags, so a caller has to read the shape from them before coming
    // here. They are set again only after the last box stands.
    MapBoundsGenerator::Remove(parent, data);
    Measure(data, shape);
    for (int i = 0; i < WallCount(data, shape); ++i) {
        // Room for the prefix, the ten digits of the largest 32-bit index and the terminator.
        char name[16];
        std::snprintf(name, sizeof name, "Wall_%02d", i);
        Box(parent, name, MapBoundsCollider::Role::WALL, WallPlacement(data, shape, i));
    }
    if (data._hasRoof) Box(parent, "Roof", MapBoundsCollider::Role::ROOF, RoofPlacement(data));
    if (data._hasFloor) Box(parent, "Floor", MapBoundsCollider::Role::FLOOR, FloorPlacement(data));
    data._boundsPresent = true;
    (shape == Shape::REGULAR_POLYGON ? data._isRegPolygon : data._isPolygon) = true;
}

}  // namespace

bool MapBoundsGenerator::GenerateRegularPolygon(Transform& parent, MapBoundsData& data) {
    if (!Accepted(data, Shape::REGULAR_POLYGON, "GenerateRegularPolygon", "nothing was built")) return false;
    Build(parent, data, Shape::REGULAR_POLYGON);
    return true;
}

bool MapBoundsGenerator::GenerateRectangle(Transform& parent, MapBoundsData& data) {
    if (!Accepted(data, Shape::RECTANGLE, "GenerateRectangle", "nothing was built")) return false;
    Build(parent, data, Shape::RECTANGLE);
    return true;
}

// Destroys every child of the parent, whoever made it, so nothing else can be kept there. The loop
// relies on DestroyImmediate taking the child out of the list at once.
void MapBoundsGenerator::Remove(Transform& parent, MapBoundsData& data) {
    while (!parent.Children().empty()) DestroyImmediate(parent.Children().back()->GetGameObject());
    data._boundsPresent = false;
    data._isPolygon = false;
    data._isRegPolygon = false;
}

// Returns false only when the data is refused; having nothing to update and having to rebuild both
// count as success.
bool MapBoundsGenerator::UpdateBoxes(Transform& parent, MapBoundsData& data) {
    if (!data._boundsPresent || (!data._isRegPolygon && !data._isPolygon)) return true;  // nothing stands
    const Shape shape = data._isRegPolygon ? Shape::REGULAR_POLYGON : Shape::RECTANGLE;
    if (!Accepted(data, shape, "UpdateBoxes", "the boxes were left as they were")) return false;
    std::vector<GameObject*> walls;
    GameObject *roof = nullptr, *floor = nullptr;
    bool unknown = false;
    for (Transform* child : parent.Children()) {
        GameObject* box = child->GetGameObject();
        auto* bounds = box->GetComponent<MapBoundsCollider>();
        if (!bounds || !box->GetComponent<BoxCollider>()) {
            unknown = true;
            continue;
        }
        const MapBoundsCollider::Role role = bounds->BoundsRole();
        if (role == MapBoundsCollider::Role::WALL) {
            // The order among the children decides a wall's index and so its place.
            walls.push_back(box);
        } else {
            GameObject*& slot = role == MapBoundsCollider::Role::ROOF ? roof : floor;
            unknown |= slot != nullptr;  // a second roof or floor was not built here
            slot = box;
        }
    }
    // A changed wall count, or a roof or floor switched on or off, cannot be met by moving boxes,
    // so everything is built anew. Build destroys the objects gathered above, hence the return
    // before they are used.
    if (unknown || static_cast<int>(walls.size()) != WallCount(data, shape) ||
        (roof != nullptr) != data._hasRoof || (floor != nullptr) != data._hasFloor) {
        Build(parent, data, shape);
        return true;
    }
    Measure(data, shape);
    for (size_t i = 0; i < walls.size(); ++i)
        Place(*walls[i], WallPlacement(data, shape, static_cast<int>(i)));
    if (roof) Place(*roof, RoofPlacement(data));
    if (floor) Place(*floor, FloorPlacement(data));
    return true;
}

void MapBoundsGenerator::Reset() {
    // Read before the data is overwritten, because the defaults clear both flags and the shape to
    // rebuild would be lost. If neither was set, only the data is reset.
    const bool regularPolygon = _mapBoundsData._isRegPolygon, rectangle = _mapBoundsData._isPolygon;
    _mapBoundsData = MapBoundsData();
    _mapBoundsData._roofThickness = 0;
    _mapBoundsData._floorThickness = 0;
    if (regularPolygon)
        GenerateRegularPolygon();
    else if (rectangle)
        GenerateRectangle();
}

}  // namespace nimbrel
