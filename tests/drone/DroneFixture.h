#pragma once
// A headless engine with a private copy of the published data package, the drone templates, factory rate
// curves and a flat ground: enough to assemble and fly the drone step by step.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/DroneTemplates.h"
#include "drone/RatesManager.h"
#include "drone/assembly/RealDroneAssembler.h"
#include "drone/electronics/Receiver.h"
#include "drone/physics/RealDronePhysic.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace nimbrel::testing {

inline constexpr float STEP = 0.02f;

struct Drone {
    GameObject* Root = nullptr;
    RealDroneAssembler* Assembler = nullptr;
    RealDronePhysic* Physic = nullptr;
    RDJoystickReceiver* Receiver = nullptr;
    Rigidbody* Body = nullptr;

    void Sticks(float roll, float pitch, float yaw, float throttle) const {
        Receiver->Roll = roll;
        Receiver->Pitch = pitch;
        Receiver->Yaw = yaw;
        Receiver->Throttle = throttle;
    }
    float Altitude() const { return Body->Position().y; }
    // Geometric attitude in degrees: roll positive to the right, pitch positive nose down.
    float Roll() const;
    float Pitch() const;
    float Tilt() const;
    // Body-axis rates in deg/s, in the flight controller's sense (roll right, pitch down, yaw right
    // positive).
    float RollRate() const;
    float PitchRate() const;
    float YawRate() const;
};

class DroneTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The data root of this test (a copy of data/SimData).
    std::string DataRoot() const { return _dataRoot.string(); }
    void WriteDataFile(const std::string& relativePath, const std::string& text);
    std::string ReadDataFile(const std::string& relativePath) const;

    // Instantiates the drone template and runs the two frames of its staged start. With `hold` the body stays
    // kinematic until Release(), so a test can start from rest at the pose it chose.
    Drone Spawn(Vector3 position, DroneFlightMode mode = DroneFlightMode::ACRO, bool assemble = true);
    void Release(const Drone& drone);
    void Steps(int n) { Frames(n, STEP); }
    void Seconds(float s) { Steps(static_cast<int>(s / STEP + 0.5f)); }

private:
    std::filesystem::path _tempRoot;
    std::filesystem::path _dataRoot;
};

}  // namespace nimbrel::testing
