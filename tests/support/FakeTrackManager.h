/*
 * Registers itself as the track hooks for its own lifetime and logs the calls it receives in
 * Calls. GenerateTrack parks both callbacks; FinishTrack or FailTrack later runs one and drops the
 * other, unless GenerateAtOnce finishes the track inside the call.
 */
#pragma once
// Stands in for the track manager: holds the chosen map, records what the scene loader asked of it, and lets
// a test decide when the track stands.
#include <functional>
#include <string>
#include <vector>

#include "core/Maps.h"
#include "core/TrackManagerHooks.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace nimbrel::testing {

class FakeTrackManager : public TrackManagerHooks {
public:
    FakeTrackManager() { Register(this); }
    ~FakeTrackManager() override { Unregister(this); }
    FakeTrackManager(const FakeTrackManager&) = delete;
    FakeTrackManager& operator=(const FakeTrackManager&) = delete;

    // An empty BuildSceneName stands for no chosen map; otherwise the pointer refers to the member
    // itself, so later edits to Chosen show through it.
    const Map* ChosenMap() const override { return Chosen.BuildSceneName.empty() ? nullptr : &Chosen; }
    void GenerateTrack(std::function<void()> onTrackGenerated, std::function<void()> onTrackFailed) override {
        Scene* active = SceneManager::GetActiveScene();
        // Without an active scene the entry reads "GenerateTrack(active=none)".
        Calls.push_back("GenerateTrack(active=" + (active ? active->Name() : std::string("none")) + ")");
        PendingTrack = std::move(onTrackGenerated);
        PendingFailure = std::move(onTrackFailed);
        if (GenerateAtOnce) FinishTrack();
    }
    void EndTrainingProcess() override { Calls.push_back("EndTrainingProcess"); }
    void DestroyTrack() override {
        Calls.push_back("DestroyTrack");
        DestroyTime = Time::ElapsedDouble();
    }

    bool CanRestartTrack() const override { return TrackStands; }

    void FinishTrack() {
        PendingFailure = {};
        if (auto done = std::move(PendingTrack)) done();
        // A moved-from std::function has an unspecified value, so this reset is what makes a
        // second FinishTrack run nothing.
        PendingTrack = {};
    }
    // The track's file could not be read.
    void FailTrack() {
        PendingTrack = {};
        if (auto failed = std::move(PendingFailure)) failed();
        PendingFailure = {};
    }

    Map Chosen;
    bool GenerateAtOnce = false;
    bool TrackStands = true;
    std::vector<std::string> Calls;
    std::function<void()> PendingTrack;
    std::function<void()> PendingFailure;
    // Stays -1 until DestroyTrack stores the engine time.
    double DestroyTime = -1;
};

}  // namespace nimbrel::testing
