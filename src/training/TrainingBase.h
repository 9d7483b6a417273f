#pragma once
// Base of every lesson. A lesson runs INTRO (parked at the track's start with every input frozen while the
// lesson panel explains it), PILOT (the pilot flies with what the lesson frees while the lesson tests its
// rule), SUCCESS and DESTROY (it lets go of what it holds and reports its end to the training manager).
//
// The panel and the flight display follow a lesson only through the class-wide events below; the texts they
// carry are already translated and the pictures are template names the panel instantiates.
//
// Once a lesson has reached DESTROY it acts on nothing more: Proceed, restarts, placement callbacks and its
// tests are all heard only in the phase they belong to.
#include <string>

#include "core/MenuUIState.h"
#include "drone/profiles/DroneFlightMode.h"
#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "training/TrainingState.h"

namespace nimbrel {

class Rigidbody;

class TrainingBase : public Component {
public:
    // Axis locks of the drone: position X 2, Y 4, Z 8, rotation X 16, Y 32, Z 64.
    static constexpr int LOCK_NONE = 0;
    static constexpr int LOCK_ALL = 126;
    // Share of the throttle travel above which Proceed with a controller shows the throttle warning.
    static constexpr double THROTTLE_WARNING_LEVEL = 0.1;

    // The lesson's texts, as localisation terms; an empty term sends nothing.
    struct Terms {
        std::string Title;
        std::string Description1;
        std::string Description2;  // empty: the second text column stays empty
        std::string Instructions;
        std::string Correction;
    };
    // Picture templates; an empty name shows nothing.
    struct Pictures {
        std::string TavuController;  // a radio transmitter is connected
        std::string Gamepad;         // a gamepad is connected
        std::string Keyboard;        // the keys that fly with a controller; the last lesson shows it
        std::string Mobile;          // no controller: the on-screen sticks
        std::string TavuDrone;       // image area 2
    };

    Event<> OnTrainingStart;
    Event<> OnTrainingFinish;

    static inline Event<bool> SetActiveTrainingObject;
    static inline Event<const std::string&> OnTrainingInstructionsUpdate;
    static inline Event<bool> SetActiveTrainingCorrection;
    static inline Event<const std::string&> OnTrainingCorrectionUpdate;
    static inline Event<> OnClearUI;
    static inline Event<const std::string&> OnTitleUpdate;
    static inline Event<const std::string&> OnTextArea1Update;
    static inline Event<const std::string&> OnTextArea2Update;
    static inline Event<const std::string&> OnImageArea1Update;
    static inline Event<const std::string&> OnImageArea2Update;

    void SetTerms(Terms terms) { _terms = std::move(terms); }
    void SetPictures(Pictures pictures) { _pictures = std::move(pictures); }
    const Terms& LessonTerms() const { return _terms; }
    const Pictures& LessonPictures() const { return _pictures; }
    TrainingState State() const { return _trainingState; }

    // Called once by the training manager after it has subscribed to the two events.
    void StartTraining();
    void UpdateUI();
    // Stores the phase, then runs its steps, so every handler they trigger already sees the new phase.
    void ChangeTrainingState(TrainingState state);

    virtual void OnProceedButtonClicked();
    void OnTransitionOutDone(MenuUIState oldState);
    void OnMenuUIStateChanged(MenuUIState oldState, MenuUIState newState);
    // What the lesson holds beyond the base (auto-flip lock and reversal, forced flight mode or arming, its
    // objective on the display), released at DESTROY and by the manager when training is left mid-lesson.
    virtual void ReleaseHeld() {}

    // A stick value of -1..1 as 0..1.
    static float Normalize(float value) { return (value + 1) * 0.5f; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual void OnPilotState();
    virtual void OnDestroyState();
    virtual void OnStateChanged(TrainingState state);
    virtual void UpdateImageArea1();
    virtual void UpdateImageArea2();
    void OnIntroState();
    void OnSuccessState();

    Rigidbody* DroneBody() const;
    // The picture of the connected device: radio transmitter, gamepad, or the on-screen sticks.
    const std::string& DevicePicture() const;
    // Moves the drone to the pose at rest and then sets `locks`, provided the lesson is still alive and in
    // `phase` by then: a late lock must never undo what a later phase or lesson has set.
    void PlaceDrone(Vector3 position, Quaternion rotation, int locks, TrainingState phase);
    static void SetDroneConstraints(int locks);
    // Switches the flight mode as the lesson needs it, whatever the pilot's switch says.
    static void ForceFlightMode(DroneFlightMode mode);
    static bool IsPaused();
    // PILOT and the flight not paused: when the lessons' tests run.
    bool IsFlyingUnpaused() const { return _trainingState == TrainingState::PILOT && !IsPaused(); }

private:
    void Subscribe(bool subscribe);
    Terms _terms;
    Pictures _pictures;
    Ref<Rigidbody> _rigidbodyDrone;
    TrainingState _trainingState = TrainingState::INTRO;
};

}  // namespace nimbrel
