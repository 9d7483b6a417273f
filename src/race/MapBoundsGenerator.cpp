#include "race/MapBoundsGenerator.h"

#include <cmath>
#include <cstdio>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "race/MapBoundsCollider.h"

namespace nimbrel {
namespace {

void WallName(char (&name)[16], int index) {
    std::snprintf(name, sizeof name, "Wall_%02d", index);
}

}  // namespace

GameObject* MapBoundsGenerator::Box(Transform& parent, const char* name, Vector3 size, Vector3 center) {
    GameObject* box = GameObject::Create(name, &parent);
    auto* collider = box->AddComponent<BoxCollider>();
    collider->SetSize(size);
    collider->SetCenter(center);
    collider->SetIsTrigger(true);
    box->AddComponent<MapBoundsCollider>();
    return box;
}

void MapBoundsGenerator::RoofAndFloor(Transform& parent, MapBoundsData& data, Vector3 span) {
    data._roofAndFloorSize = span;
    if (data._hasRoof) {
        data._roofSize = {span.x, data._roofThickness, span.z};
        data._roofCenter = {0, data._roofThickness * 0.5f, 0};
        GameObject* roof = Box(parent, "Roof", data._roofSize, data._roofCenter);
        roof->GetTransform()->SetLocalPosition({0, data._wallHeight, 0});
        roof->GetComponent<MapBoundsCollider>()->SetRole(MapBoundsCollider::Role::ROOF);
    }
    if (data._hasFloor) {
        data._floorSize = {span.x, data._floorThickness, span.z};
        data._floorCenter = {0, -data._floorThickness * 0.5f, 0};
        GameObject* floor = Box(parent, "Floor", data._floorSize, data._floorCenter);
        floor->GetComponent<MapBoundsCollider>()->SetRole(MapBoundsCollider::Role::FLOOR);
    }
}

void MapBoundsGenerator::GenerateRegularPolygon(Transform& parent, MapBoundsData& data) {
    Remove(parent, data);
    const int count = data._wallCountRegPolygon;
    if (count < 3) return;
    const float a = 360.0f / static_cast<float>(count);
    const float r = data._inRadius;
    const float halfAngle = (90.0f - a * 0.5f) * Mathf::DEG2RAD;
    data._wallDimensionsRegPolygon = {data._wallThickness, data._wallHeight, 2.0f * r / std::tan(halfAngle)};
    data._wallCenterRegPolygon = {data._wallThickness * 0.5f, data._wallHeight * 0.5f, 0};
    data._outRadius = r / std::sin(halfAngle);
    for (int i = 0; i < count; ++i) {
        char name[16];
        WallName(name, i);
        GameObject* wall = Box(parent, name, data._wallDimensionsRegPolygon, data._wallCenterRegPolygon);
        const Quaternion turn = Quaternion::Euler(0, a * static_cast<float>(i), 0);
        wall->GetTransform()->SetLocalPosition(turn * Vector3(r, 0, 0));
        wall->GetTransform()->SetLocalRotation(turn);
    }
    const float span = 2.0f * (data._outRadius + data._wallThickness);
    RoofAndFloor(parent, data, {span, 0, span});
    data._boundsPresent = true;
    data._isRegPolygon = true;
}

void MapBoundsGenerator::GenerateRectangle(Transform& parent, MapBoundsData& data) {
    Remove(parent, data);
    const float length = data._wallLengthSizePolygon, width = data._wallWidthSizePolygon;
    data._wallWidthDimensionsPolygon = {data._wallThickness, data._wallHeight, width};
    data._wallLengthDimensionsPolygon = {data._wallThickness, data._wallHeight, length};
    data._wallWidthCenterPolygon = {data._wallThickness * 0.5f, data._wallHeight * 0.5f, 0};
    data._wallLengthCenterPolygon = data._wallWidthCenterPolygon;
    for (int i = 0; i < data._wallCountPolygon; ++i) {
        char name[16];
        WallName(name, i);
        // Even walls stand at half the length and span the width, odd ones the other way round.
        const bool even = i % 2 == 0;
        GameObject* wall =
            Box(parent, name, even ? data._wallWidthDimensionsPolygon : data._wallLengthDimensionsPolygon,
                even ? data._wallWidthCenterPolygon : data._wallLengthCenterPolygon);
        const Quaternion turn = Quaternion::Euler(0, data._anglePerWall * static_cast<float>(i), 0);
        wall->GetTransform()->SetLocalPosition(turn * Vector3((even ? length : width) * 0.5f, 0, 0));
        wall->GetTransform()->SetLocalRotation(turn);
    }
    RoofAndFloor(parent, data, {length, 0, width});
    data._boundsPresent = true;
    data._isPolygon = true;
}

void MapBoundsGenerator::Remove(Transform& parent, MapBoundsData& data) {
    while (!parent.Children().empty()) DestroyImmediate(parent.Children().back()->GetGameObject());
    data._boundsPresent = false;
    data._isPolygon = false;
    data._isRegPolygon = false;
}

}  // namespace nimbrel
