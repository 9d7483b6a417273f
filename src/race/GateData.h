#pragma once
// One gate of a track file, placed under the parent that holds the track's gates.
#include <string>

#include "core/CustomSerializable.h"

namespace nimbrel {

struct GateData {
    // The decoration template to place; timing gates all use the one detector template and ignore it.
    std::string PrefabName;
    CustomSerializable::Vector3 LocalPosition;
    // A decoration gate's scale; for a timing gate x and y are the width and height of its trigger box.
    CustomSerializable::Vector3 LocalScale;
    CustomSerializable::Quaternion LocalRotation;

    static const JsonFieldTable<GateData>& Fields() {
        static const auto fields = JsonFields<GateData>(JsonField("PrefabName", &GateData::PrefabName),
                                                        JsonField("LocalPosition", &GateData::LocalPosition),
                                                        JsonField("LocalScale", &GateData::LocalScale),
                                                        JsonField("LocalRotation", &GateData::LocalRotation));
        return fields;
    }
};

}  // namespace nimbrel
