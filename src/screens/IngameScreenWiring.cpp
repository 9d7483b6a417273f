/*
 * Connects the in-flight display to the events that drive it, through constexpr tables whose rows
 * each pair one event with one IngameScreen handler. Flight and training events are static, so
 * those tables need only the screen. Lap and highscore events belong to a controller object, so
 * their tables are applied to a particular controller as well. Each function hands its whole table
 * to WireAll together with the subscribe flag, so connecting and disconnecting work from the same
 * rows. A handler added to a table is therefore covered in both directions without a second list
 * to maintain.
 */
#include "screens/IngameScreenWiring.h"

#include "controls/JoystickManager.h"
#include "core/ApplicationManager.h"
#include "core/SettingsManager.h"
#include "engine/core/EventWiring.h"
#include "race/MapBoundsController.h"
#include "race/TrackGeneratorController.h"
#include "race/TrackHighscoreController.h"
#include "race/TrackLapController.h"
#include "screens/IngameScreen.h"
#include "training/ArmTraining.h"
#include "training/FlightModesTraining.h"
#include "training/PitchThrottleTraining.h"
#include "training/PitchTraining.h"
#include "training/RollThrottleTraining.h"
#include "training/RollTraining.h"
#include "training/ThrottleTraining.h"
#include "training/TrainingBase.h"
#include "training/YawThrottleTraining.h"
#include "training/YawTraining.h"

namespace nimbrel {
namespace {

using Wiring = EventWiring<IngameScreen>;

// These events are static members of their classes, so the rows name no publisher object and can
// be applied without holding a settings store, joystick manager or track. That matters for the
// track rows, since the screen hears of a track being generated or destroyed without having a
// reference to it first. Event and handler are template arguments, so handlers with different
// parameters, such as the bool of the arm state and the int of the flight mode, fit in one array.
constexpr Wiring FLIGHT_WIRING[] = {
    Wire<&SettingsManager::OnFileVerificationCompleted, &IngameScreen::OnFileVerificationCompleted>,
    Wire<&SettingsManager::OnSettingsApplied, &IngameScreen::OnSettingsApplied>,
    Wire<&ApplicationManager::OnGameSceneRestart, &IngameScreen::OnGameSceneRestart>,
    Wire<&TrackGeneratorController::OnTrackGenerated, &IngameScreen::OnTrackGeneratedCallback>,
    Wire<&TrackGeneratorController::OnTrackDestroyed, &IngameScreen::OnTrackDestroyedCallback>,
    Wire<&JoystickManager::OnArmStateFailed, &IngameScreen::OnArmStateFailedCallback>,
    Wire<&JoystickManager::OnArmStateUpdate, &IngameScreen::OnArmStateUpdateCallback>,
    Wire<&JoystickManager::OnFlightModeChanged, &IngameScreen::OnFlightModeChanged>,
    Wire<&MapBoundsController::OnDroneBeyondAllowedDistance, &IngameScreen::OnDroneEntersBounds>,
    Wire<&MapBoundsController::OnDroneWithinAllowedDistance, &IngameScreen::OnDroneOutsideBounds>,
};

// The TrainingBase rows serve what the lessons share: the training group, the instruction text and
// the correction text. The rest are specific to a lesson, but not every lesson has handlers of its
// own. The yaw-with-throttle lesson reuses the yaw panel, so its right turn, left turn and reset
// events go to the same handlers as those of YawTraining. For example, a right turn completed in
// either lesson ends in OnYawTrainingRightTurnComplete, so a change to that handler affects both.
// Roll and roll-with-throttle, by contrast, keep separate handlers for their sides and resets.
constexpr Wiring TRAINING_WIRING[] = {
    Wire<&TrainingBase::SetActiveTrainingObject, &IngameScreen::SetActiveTrainingObject>,
    Wire<&TrainingBase::OnTrainingInstructionsUpdate, &IngameScreen::UpdateTrainingInstructions>,
    Wire<&TrainingBase::SetActiveTrainingCorrection, &IngameScreen::SetActiveTrainingCorrection>,
    Wire<&TrainingBase::OnTrainingCorrectionUpdate, &IngameScreen::UpdateTrainingCorrection>,
    Wire<&ArmTraining::SetActiveArmTrainingObjective, &IngameScreen::SetActiveArmTrainingObjective>,
    Wire<&ArmTraining::OnArmTrainingArmComplete, &IngameScreen::OnArmTrainingArmComplete>,
    Wire<&ArmTraining::OnArmTrainingDisarmComplete, &IngameScreen::OnArmTrainingDisarmComplete>,
    Wire<&ArmTraining::ResetArmTrainingObjective, &IngameScreen::ResetArmTrainingObjective>,
    Wire<&ThrottleTraining::SetActiveThrottleTrainingObjective,
         &IngameScreen::SetActiveThrottleTrainingObjective>,
    Wire<&ThrottleTraining::SetThrottleTrainingBounds, &IngameScreen::SetThrottleTrainingBounds>,
    Wire<&ThrottleTraining::OnThrottleTrainingTimeLeftUpdate, &IngameScreen::UpdateThrottleTrainingTimeLeft>,
    Wire<&ThrottleTraining::OnThrottleTrainingDroneAltitudeUpdate,
         &IngameScreen::UpdateThrottleTrainingDroneAltitude>,
    Wire<&YawTraining::SetActiveYawTrainingObjective, &IngameScreen::SetActiveYawTrainingObjective>,
    Wire<&YawTraining::OnYawTrainingRightTurnComplete, &IngameScreen::OnYawTrainingRightTurnComplete>,
    Wire<&YawTraining::OnYawTrainingLeftTurnComplete, &IngameScreen::OnYawTrainingLeftTurnComplete>,
    Wire<&YawTraining::ResetYawTrainingObjective, &IngameScreen::ResetYawTrainingObjective>,
    Wire<&YawThrottleTraining::SetActiveYawThrottleTrainingObjective,
         &IngameScreen::SetActiveYawThrottleTrainingObjective>,
    Wire<&YawThrottleTraining::SetYawThrottleTrainingBounds, &IngameScreen::SetYawThrottleTrainingBounds>,
    Wire<&YawThrottleTraining::OnYawThrottleTrainingDroneAltitudeUpdate,
         &IngameScreen::UpdateYawThrottleTrainingDroneAltitude>,
    Wire<&YawThrottleTraining::OnYawThrottleTrainingRightTurnComplete,
         &IngameScreen::OnYawTrainingRightTurnComplete>,
    Wire<&YawThrottleTraining::OnYawThrottleTrainingLeftTurnComplete,
         &IngameScreen::OnYawTrainingLeftTurnComplete>,
    Wire<&YawThrottleTraining::ResetYawThrottleTrainingObjective, &IngameScreen::ResetYawTrainingObjective>,
    Wire<&PitchTraining::SetActivePitchTrainingObjective, &IngameScreen::SetActivePitchTrainingObjective>,
    Wire<&PitchTraining::OnPitchTrainingFrontFlipComplete, &IngameScreen::OnPitchTrainingFrontFlipComplete>,
    Wire<&PitchTraining::OnPitchTrainingBackFlipComplete, &IngameScreen::OnPitchTrainingBackFlipComplete>,
    Wire<&PitchTraining::ResetPitchTrainingObjective, &IngameScreen::ResetPitchTrainingObjective>,
    Wire<&PitchThrottleTraining::SetActivePitchThrottleTrainingObjective,
         &IngameScreen::SetActivePitchThrottleTrainingObjective>,
    Wire<&PitchThrottleTraining::OnPitchThrottleTrainingDistanceLeftUpdate,
         &IngameScreen::UpdatePitchThrottleTrainingDistanceLeft>,
    Wire<&RollTraining::SetActiveRollTrainingObjective, &IngameScreen::SetActiveRollTrainingObjective>,
    Wire<&RollTraining::OnRollTrainingRightRollComplete, &IngameScreen::OnRollTrainingRightSideComplete>,
    Wire<&RollTraining::OnRollTrainingLeftRollComplete, &IngameScreen::OnRollTrainingLeftSideComplete>,
    Wire<&RollTraining::ResetRollTrainingObjective, &IngameScreen::ResetRollTrainingObjective>,
    Wire<&RollThrottleTraining::SetActiveRollThrottleTrainingObjective,
         &IngameScreen::SetActiveRollThrottleTrainingObjective>,
    Wire<&RollThrottleTraining::OnRollThrottleTrainingRightSideComplete,
         &IngameScreen::OnRollThrottleTrainingRightSideComplete>,
    Wire<&RollThrottleTraining::OnRollThrottleTrainingLeftSideComplete,
         &IngameScreen::OnRollThrottleTrainingLeftSideComplete>,
    Wire<&RollThrottleTraining::OnRollThrottleTrainingDronePositionUpdate,
         &IngameScreen::UpdateRollThrottleTrainingDronePosition>,
    Wire<&RollThrottleTraining::ResetRollThrottleTrainingObjective,
         &IngameScreen::ResetRollThrottleTrainingObjective>,
    Wire<&FlightModesTraining::SetActiveFlightModesTrainingObjective,
         &IngameScreen::SetActiveFlightModesTrainingObjective>,
    Wire<&FlightModesTraining::OnFlightModesTrainingTimeLeftUpdate,
         &IngameScreen::UpdateFlightModesTrainingTimeLeft>,
};

// The events of one race controller are its own rather than static.
template <class Owner>
using OwnedWiring = OwnedEventWiring<Owner, IngameScreen>;

// A row here names only the event member and the handler; which controller it applies to is
// decided when the table is wired. The table itself therefore holds no pointer to a track's
// controller and can be reused for the next one.
constexpr OwnedWiring<TrackLapController> LAP_WIRING[] = {
    WireOn<&TrackLapController::OnRaceStarted, &IngameScreen::OnRaceStartedCallback>,
    WireOn<&TrackLapController::OnRaceFinished, &IngameScreen::OnRaceFinishedCallback>,
    WireOn<&TrackLapController::OnLapFinished, &IngameScreen::OnLapFinishedCallback>,
    WireOn<&TrackLapController::OnRaceRestarted, &IngameScreen::OnRaceRestartedCallback>,
};

// The three time events each have their own handler although all of these take a single float, so
// the screen can tell a new best time, a top pick and a missing highscore apart by which handler
// runs, not by the value.
constexpr OwnedWiring<TrackHighscoreController> HIGHSCORE_WIRING[] = {
    WireOn<&TrackHighscoreController::OnHighscoreDataLoaded, &IngameScreen::OnHighscoreDataLoadedCallback>,
    WireOn<&TrackHighscoreController::OnNewBestTime, &IngameScreen::OnNewBestTimeCallback>,
    WireOn<&TrackHighscoreController::OnTopPickTime, &IngameScreen::OnTopPickTimeCallback>,
    WireOn<&TrackHighscoreController::OnNoHighscore, &IngameScreen::OnNoHighscoreCallback>,
};

}  // namespace

// Static events outlive a screen, so a screen subscribed here has to be passed again with
// subscribe false before it is destroyed; otherwise the events would still refer to it.
void IngameScreenWiring::Flight(IngameScreen& screen, bool subscribe) {
    WireAll(FLIGHT_WIRING, &screen, subscribe);
}

// Covers the events of all lessons at once, so the screen needs no rewiring when one lesson gives
// way to another. The rule about unsubscribing before destruction holds here too.
void IngameScreenWiring::Training(IngameScreen& screen, bool subscribe) {
    WireAll(TRAINING_WIRING, &screen, subscribe);
}

// Unsubscribing must be given the same controller that was subscribed. Passing the controller of a
// newer track would leave the handlers attached to the old one, which is why the screen remembers
// the controller it subscribed on.
void IngameScreenWiring::Lap(TrackLapController& lap, IngameScreen& screen, bool subscribe) {
    WireAll(LAP_WIRING, &lap, &screen, subscribe);
}

// Separate from the lap wiring because the two tables have different owner types. The controller
// must again be the one used when subscribing.
void IngameScreenWiring::Highscore(TrackHighscoreController& highscore, IngameScreen& screen,
                                   bool subscribe) {
    WireAll(HIGHSCORE_WIRING, &highscore, &screen, subscribe);
}

}  // namespace nimbrel
