#pragma once
// The in-flight display: frame rate, flight mode, arm state, clock, speed and height, the stick view, the
// race texts (lap count, running time, best time and each finished race's difference to it), the
// arming-refused and out-of-bounds warnings, and the training group of the lessons. It picks its layout
// whenever a track stands (free flight, racing or training) and is otherwise driven by the events of the
// stick pipeline, the settings store, the track parts and the lessons; the flight model pushes speed and
// height to it once per frame. Which event drives which handler is listed in IngameScreenWiring; the lesson
// panels' marks, frames and gauge markers are drawn by ObjectiveMarks.
//
// Texts rewritten every frame are formatted into stack buffers and copied into the text's own storage, so a
// frame of the display touches no heap.
#include <memory>
#include <string>
#include <string_view>

#include "drone/FlightDataDisplay.h"
#include "engine/math/Vector.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "screens/ObjectiveMarks.h"

namespace nimbrel {

// Forward declarations are enough because the header uses these types only through pointers,
// references, Ref handles and shared_ptr. A source file that calls into one of them must include
// its full definition. Color is different: the constexpr constants below need the complete type,
// hence its include.
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class TrackHighscoreController;
class TrackLapController;
struct HighscoreData;

class IngameScreen : public Component, public FlightDataDisplay {
public:
    static constexpr const char* ZERO_FLOATING_POINT = "F0";
    static constexpr const char* LAP_TIME_FLOATING_POINT = "F4";
    static constexpr const char* NO_BEST_TIME_SET = "N/A";
    static constexpr const char* COUNTER_FORMAT = "N0";
    static constexpr const char* CLOCK_FORMAT = "HH:mm";
    static constexpr const char* TERM_ARMED = "Ingame Menu/Armed";
    static constexpr const char* TERM_DISARMED = "Ingame Menu/Disarmed";
    static constexpr const char* SOMETHING_WENT_WRONG =
        "Something went wrong! This should not have happened!";
    static constexpr float CLOCK_REFRESH_SECONDS = 30.0f;
    static constexpr float DIFFERENCE_SHOWN_SECONDS = 4.0f;
    static constexpr float STICK_RANGE = 500.0f;
    static constexpr Color DIFFERENCE_SLOWER{1, 0, 0, 1};
    static constexpr Color DIFFERENCE_FASTER{0, 1, 0, 1};

    // The display of this run; set when it is created.
    static IngameScreen* Instance() { return _instance; }

    // The objects and texts of the screen, as the scene sets them. Held as checked references, so the screen
    // keeps the struct whole and a new element is one line here.
    struct Elements {
        Ref<Text> TextAverageFramePerSeconds;
        Ref<Text> TextFlightMode;
        Ref<Text> TextArmStatus;
        Ref<Text> TextCurrentDateTime;
        Ref<Text> TextLapCount;
        Ref<Text> TextLapTime;
        Ref<Text> TextBestLaptTime;
        Ref<Text> TextLapDifferenceTime;
        Ref<Text> TextVelocity;
        Ref<Text> TextAltitude;
        Ref<GameObject> GameObjectFPS;
        Ref<GameObject> GameObjectFlightMode;
        Ref<GameObject> GameObjectArmStatus;
        Ref<GameObject> GameObjectCurrentTime;
        Ref<GameObject> GameObjectAltitude;
        Ref<GameObject> GameObjectVelocity;
        Ref<GameObject> GameObjectJoystickMovement;
        Ref<GameObject> GameObjectBestLap;
        Ref<GameObject> GameObjectLapCount;
        Ref<GameObject> GameObjectLapTime;
        Ref<GameObject> GameObjectArmWarning;
        Ref<GameObject> GameObjectOutsideBounds;
        Ref<GameObject> GameObjectJoystickView;
        Ref<RectTransform> LeftAnalogBox;
        Ref<RectTransform> LeftAnalogPointer;
        Ref<RectTransform> RightAnalogPointer;
    };
    // The training group's objects, as the scene sets them.
    struct TrainingElements {
        Ref<GameObject> GameObjectTraining;
        Ref<GameObject> GameObjectTrainingCorrection;
        Ref<GameObject> GameObjectTrainingArmObjective;
        Ref<GameObject> GameObjectTrainingThrottleObjective;
        Ref<GameObject> GameObjectTrainingYawObjective;
        Ref<GameObject> GameObjectTrainingPitchObjective;
        Ref<GameObject> GameObjectTrainingPitchThrottleObjective;
        Ref<GameObject> GameObjectTrainingRollObjective;
        Ref<GameObject> GameObjectTrainingRollThrottleObjective;
        Ref<GameObject> GameObjectTrainingFlightModesObjective;
        Ref<GameObject> GameObjectThrottleTrainingBoundArea;
        Ref<GameObject> GameObjectThrottleTrainingAltitudeLine;
        Ref<GameObject> GameObjectRollThrottleTrainingPositionLine;
        Ref<GameObject> GameObjectYawThrottleTrainingHeightGauge;
        Ref<GameObject> GameObjectYawThrottleTrainingBoundArea;
        Ref<GameObject> GameObjectYawThrottleTrainingAltitudeLine;
        std::shared_ptr<Sprite> SpriteIncomplete;
        std::shared_ptr<Sprite> SpriteComplete;
        Ref<Image> ImageArmTrainingArmed;
        Ref<Image> ImageArmTrainingDisarmed;
        Ref<Image> ImageYawTrainingRightTurn;
        Ref<Image> ImageYawTrainingLeftTurn;
        Ref<Image> ImagePitchTrainingFrontFlip;
        Ref<Image> ImagePitchTrainingBackFlip;
        Ref<Image> ImageRollTrainingRightRoll;
        Ref<Image> ImageRollTrainingLeftRoll;
        Ref<Image> ImageRollThrottleTrainingRightSide;
        Ref<Image> ImageRollThrottleTrainingLeftSide;
        Ref<Image> ImageRollThrottleTrainingRightSideBorder;
        Ref<Image> ImageRollThrottleTrainingLeftSideBorder;
        Ref<Text> TextTrainingInstructions;
        Ref<Text> TextTrainingCorrection;
        Ref<Text> TextThrottleTrainingTimeLeft;
        Ref<Text> TextPitchThrottleTrainingDistanceLeft;
        Ref<Text> TextFlightModesTrainingTimeLeft;
        Ref<Text> TextFlightModesTrainingFlightMode;
    };
    // No member refers to the struct itself, only to its entries, so the caller's copy need not
    // outlive the call. A new entry needs three edits: the struct, the matching private field, and
    // the setter that joins them.
    void SetElements(const Elements& elements);
    void SetTrainingElements(const TrainingElements& elements);

    // The flight model's side, once per frame.
    void UpdateDroneVelocity(std::string_view text) override;
    // The view may point into a stack buffer of the caller, so the text has to be copied before
    // returning; storing the view would leave it dangling.
    void UpdateDroneAltitude(std::string_view text) override;
    void UpdateLapTime(std::string_view text);
    void UpdateLapCount(std::string_view text);
    void UpdateBestLapTime(std::string_view text);
    void UpdateDroneSettingsView();
    void StopLapTimeUpdateCoroutine();

    void ShowFreestyleHUD();
    void ShowRacingHUD();
    void ShowTrainingHUD();
    void ShowLayout(bool flightData, bool laps, bool lesson);

    // Handlers of the flight data, the settings and the race.
    void OnFileVerificationCompleted();
    void OnSettingsApplied();
    void OnGameSceneRestart();
    void OnTrackGeneratedCallback();
    void OnTrackDestroyedCallback();
    void OnRaceStartedCallback();
    void OnRaceFinishedCallback();
    void OnLapFinishedCallback(float lapTime);
    void OnRaceRestartedCallback();
    void OnHighscoreDataLoadedCallback(const HighscoreData& highscoreData);
    void OnNewBestTimeCallback(float time);
    void OnTopPickTimeCallback(float time);
    void OnNoHighscoreCallback(float time);
    void OnArmStateFailedCallback();
    void OnArmStateUpdateCallback(bool isArmed);
    // The mode comes in as a plain int and has no field here. FlightModeName() takes no argument
    // and works from the stored mode, so the value passed in does not reach it by itself.
    void OnFlightModeChanged(int flightMode);
    void OnDroneEntersBounds();
    void OnDroneOutsideBounds();

    // Handlers of the lessons' training events.
    void SetActiveTrainingObject(bool active);
    void UpdateTrainingInstructions(const std::string& text);
    void SetActiveTrainingCorrection(bool active);
    void UpdateTrainingCorrection(const std::string& text);
    void SetActiveArmTrainingObjective(bool active);
    void OnArmTrainingArmComplete();
    void OnArmTrainingDisarmComplete();
    void ResetArmTrainingObjective();
    void SetActiveThrottleTrainingObjective(bool active);
    void SetThrottleTrainingBounds(float lower, float upper);
    void UpdateThrottleTrainingTimeLeft(float value);
    void UpdateThrottleTrainingDroneAltitude(float altitude);
    void SetActiveYawTrainingObjective(bool active);
    void OnYawTrainingRightTurnComplete();
    void OnYawTrainingLeftTurnComplete();
    void ResetYawTrainingObjective();
    // The yaw-with-throttle lesson uses the yaw panel and adds its height gauge.
    void SetActiveYawThrottleTrainingObjective(bool active);
    void SetYawThrottleTrainingBounds(float lower, float upper);
    void UpdateYawThrottleTrainingDroneAltitude(float altitude);
    void SetActivePitchTrainingObjective(bool active);
    void OnPitchTrainingFrontFlipComplete();
    void OnPitchTrainingBackFlipComplete();
    void ResetPitchTrainingObjective();
    void SetActivePitchThrottleTrainingObjective(bool active);
    void UpdatePitchThrottleTrainingDistanceLeft(float value);
    void SetActiveRollTrainingObjective(bool active);
    void OnRollTrainingRightSideComplete();
    void OnRollTrainingLeftSideComplete();
    void ResetRollTrainingObjective();
    void SetActiveRollThrottleTrainingObjective(bool active);
    void OnRollThrottleTrainingRightSideComplete();
    void OnRollThrottleTrainingLeftSideComplete();
    void UpdateRollThrottleTrainingDronePosition(float z);
    void ResetRollThrottleTrainingObjective();
    void SetActiveFlightModesTrainingObjective(bool active);
    void UpdateFlightModesTrainingTimeLeft(float value);
    void UpdateFlightModesTrainingFlightMode();

    // Whether a lap-time routine runs, and the difference routines still showing.
    bool IsLapTimeRoutineRunning() const { return _coroutineTrackLapTimeUpdate.IsRunning(); }
    float JoystickDivisor() const { return _joystickDivisor; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine ClockRoutine();
    Routine LapTimeRoutine();
    Routine DisplayRaceTimeDifferenceCoroutine(float time);
    void SubscribeRace(bool subscribe);
    void SetLapCountText();
    void SetLapTimeText();
    void ApplyStickViewSetting();
    static void SetActive(GameObject* go, bool active);
    static void SetActive(const Ref<GameObject>& go, bool active) { SetActive(go.Get(), active); }
    // Whether the applied settings may be read yet.
    bool SettingsReadable() const;
    // The translated name of the stored flight mode, clamped to the known modes.
    std::string FlightModeName() const;

    // Instance() returns this unchecked, so code that can run before the screen exists must test
    // for null. It is a plain pointer and does not keep the screen alive; inline lets the header
    // hold its one definition.
    static inline IngameScreen* _instance = nullptr;

    Elements _elements;
    TrainingElements _trainingElements;
    ObjectiveMarks _marks;

    float _joystickBoxWidth = 0;
    float _joystickPointerMaxRightPosition = 0;
    // Starts at 1, not 0 like its neighbours, so dividing by it before the stick view is measured
    // leaves a value unchanged: 250 / 1 is still 250, where 0 would give infinity.
    float _joystickDivisor = 1;
    float _joystickStartingThrottlePosition = 0;
    // IsLapTimeRoutineRunning() asks this handle. The difference routine has no such field, so
    // once started it cannot be stopped through a handle kept here.
    RoutineHandle _coroutineTrackLapTimeUpdate;
    RoutineHandle _clockRoutine;
    // An event passes once, so a member is needed for later calls to know whether it has already
    // happened; a new screen starts with false.
    bool _settingsVerified = false;
    // The race controllers subscribed on (they are the track manager's own objects).
    Ref<Component> _subscribedLap;
    Ref<Component> _subscribedHighscore;
};

}  // namespace nimbrel
