#pragma once
// A map's bounds: the distances at which the camera starts to break up and is fully broken up, and what the
// bounds builder makes (a regular polygon of walls or a rectangle, with a roof and a floor). Each map scene
// carries its own values.
#include "engine/math/Vector.h"

namespace nimbrel {

struct MapBoundsData {
    // Metres from a wall at which the warning and the distortion begin.
    float _allowedDistance = 50;
    // Metres from a wall at which the distortion is full.
    float _maxCamDistortionDistance = 20;

    // Builder parameters.
    float _anglePerWall = 90;
    float _wallHeight = 200;
    float _wallThickness = 1;
    bool _hasRoof = true;
    bool _hasFloor = true;
    bool _boundsPresent = false;
    bool _isPolygon = false;
    bool _isRegPolygon = false;
    int _wallCountRegPolygon = 4;
    float _inRadius = 250;
    float _outRadius = 250;
    Vector3 _wallDimensionsRegPolygon{1, 200, 1};
    Vector3 _wallCenterRegPolygon{};
    int _wallCountPolygon = 4;
    float _wallWidthSizePolygon = 300;
    float _wallLengthSizePolygon = 500;
    Vector3 _wallWidthDimensionsPolygon{1, 200, 1};
    Vector3 _wallLengthDimensionsPolygon{1, 200, 1};
    Vector3 _wallWidthCenterPolygon{};
    Vector3 _wallLengthCenterPolygon{};
    float _roofThickness = 1;
    float _floorThickness = 1;
    Vector3 _roofAndFloorSize{};
    Vector3 _roofSize{};
    Vector3 _floorSize{};
    Vector3 _roofCenter{};
    Vector3 _floorCenter{};
};

}  // namespace nimbrel
