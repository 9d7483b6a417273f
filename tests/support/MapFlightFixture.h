#pragma once
// A fresh engine with a copy of the data package and the managers a flight on a real map needs.
#include "engine/render/Light.h"
#include "support/DataPackageCopy.h"
#include "support/EngineFixture.h"
#include "support/FlightManagers.h"

namespace nimbrel::testing {

class MapFlightTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FlightManagers managers = FlightManagers::Create();
        Loader = managers.Loader;
        Spawner = managers.Spawner;
    }
    // A loaded map leaves its lighting in the render settings; the next test starts from the defaults.
    void TearDown() override {
        EngineTest::TearDown();
        RenderSettings::Reset();
    }

    DataPackageCopy Data;
    SceneLoadManager* Loader = nullptr;
    SpawnDroneManager* Spawner = nullptr;
};

}  // namespace nimbrel::testing
