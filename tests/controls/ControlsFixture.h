#pragma once
// A headless engine with the controller service and the input manager wired as the scene would wire them, and
// SDL virtual controllers standing in for real radios and gamepads.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls/InputManager.h"
#include "engine/input/ControllerService.h"
#include "engine/input/InputSystem.h"
#include "engine/input/VirtualController.h"
#include "engine/io/AppPaths.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace nimbrel::testing {

// An empty data tree of the test's own: the settings files go to <test folder>/SimData/Settings.
struct DataRoot {
    std::filesystem::path Folder;
    DataRoot() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        Folder = std::filesystem::path(NIMBREL_TEST_ARTIFACTS) / "controls" / info->test_suite_name() /
                 info->name();
        std::filesystem::remove_all(Folder);
        // The rate presets are not ours to test; an empty folder keeps the store from complaining about them.
        std::filesystem::create_directories(Folder / "SimData" / "Settings" / "Rates");
        SetPersistentDataPathOverride((Folder / "files").string());
    }
    ~DataRoot() { SetPersistentDataPathOverride(""); }
};

class ControlsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::SetPhysicalControllersIgnored(true);
    }
    void TearDown() override {
        _controllers.clear();
        EngineTest::TearDown();
    }

    // The input manager with its (inactive) service object; Start activates the service on the next frame.
    InputManager* MakeInputManager() {
        GameObject* service = GameObject::Create("Input Device Manager");
        service->SetActive(false);
        service->AddComponent<ControllerService>();
        auto* manager = GameObject::Create("Input Manager")->AddComponent<InputManager>();
        manager->SetInputDeviceManager(service);
        _serviceObject = service;
        return manager;
    }
    GameObject* ServiceObject() { return _serviceObject; }

    static VirtualController::Description Radio(std::string name = "FrSky Taranis Joystick") {
        return {.Name = std::move(name), .VendorId = 0x0483, .ProductId = 0x5710, .AxisCount = 8};
    }
    static VirtualController::Description Gamepad(std::string name = "Wireless Controller") {
        return {.Name = std::move(name),
                .VendorId = 0x054C,
                .ProductId = 0x09CC,
                .AxisCount = 6,
                .ButtonCount = 14,
                .Gamepad = true};
    }
    // Plugged in now; SDL reports it at the next frame's pump.
    VirtualController& Plug(const VirtualController::Description& description) {
        _controllers.push_back(std::make_unique<VirtualController>(description));
        return *_controllers.back();
    }

private:
    std::vector<std::unique_ptr<VirtualController>> _controllers;
    GameObject* _serviceObject = nullptr;
};

}  // namespace nimbrel::testing
