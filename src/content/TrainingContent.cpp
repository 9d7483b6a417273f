#include "content/TrainingContent.h"

#include <functional>

#include "engine/render/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "training/ArmTraining.h"
#include "training/BasicsTraining.h"
#include "training/FlightModesTraining.h"
#include "training/NextStepsTraining.h"
#include "training/PitchThrottleTraining.h"
#include "training/PitchTraining.h"
#include "training/RaceTrackTraining.h"
#include "training/RollThrottleTraining.h"
#include "training/RollTraining.h"
#include "training/ThrottleTraining.h"
#include "training/TrainingManager.h"
#include "training/YawThrottleTraining.h"
#include "training/YawTraining.h"

namespace nimbrel {
namespace {

// Pictures of the lesson panel.
constexpr const char* PICTURE_RADIO = "Training Picture Radio";
constexpr const char* PICTURE_GAMEPAD = "Training Picture Gamepad";
constexpr const char* PICTURE_KEYBOARD = "Training Picture Keyboard";
constexpr const char* PICTURE_MOBILE = "Training Picture Mobile";
constexpr const char* PICTURE_DRONE = "Training Picture Drone";

const TrainingBase::Pictures PICTURES{PICTURE_RADIO, PICTURE_GAMEPAD, PICTURE_KEYBOARD, PICTURE_MOBILE,
                                      PICTURE_DRONE};

std::string Term(const char* key) {
    return std::string("Training Menu/") + key;
}

struct Lesson {
    const char* Template;
    std::function<TrainingBase*(GameObject&)> Add;
    TrainingBase::Terms Terms;
};

template <class T>
TrainingBase* AddLesson(GameObject& root) {
    return root.AddComponent<T>();
}

// In the order they run. The race comes second to last, so only the closing text runs on the race track and
// the training track is never put back.
const std::vector<Lesson>& Lessons() {
    static const std::vector<Lesson> lessons{
        {"Lesson Basics",
         AddLesson<BasicsTraining>,
         {Term("Basics Title"), Term("Basic Description"), "", "", ""}},
        {"Lesson Arm",
         AddLesson<ArmTraining>,
         {Term("Arm Title"), Term("Arm Description"), "", Term("Arm Instructions"), ""}},
        {"Lesson Throttle",
         AddLesson<ThrottleTraining>,
         {Term("Throttle Title"), Term("Throttle Description"), "", Term("Throttle Instructions"),
          Term("Throttle Correction")}},
        {"Lesson Yaw",
         AddLesson<YawTraining>,
         {Term("Yaw Title"), Term("Yaw Description"), "", Term("Yaw Instructions"), Term("Yaw Correction")}},
        {"Lesson Yaw Throttle",
         AddLesson<YawThrottleTraining>,
         {Term("Yaw Throttle Title"), Term("Yaw Throttle Description"), "", "", ""}},
        {"Lesson Pitch",
         AddLesson<PitchTraining>,
         {Term("Pitch Title"), Term("Pitch Description"), "", Term("Pitch Instructions"),
          Term("Pitch Correction")}},
        {"Lesson Pitch Throttle",
         AddLesson<PitchThrottleTraining>,
         {Term("Pitch Throttle Title"), Term("Pitch Throttle Description"), "",
          Term("Pitch Throttle Instructions"), Term("Pitch Throttle Correction")}},
        {"Lesson Roll",
         AddLesson<RollTraining>,
         {Term("Roll Title"), Term("Roll Description"), "", Term("Roll Instructions"),
          Term("Roll Correction")}},
        {"Lesson Roll Throttle",
         AddLesson<RollThrottleTraining>,
         {Term("Roll Throttle Title"), Term("Roll Throttle Description"), "",
          Term("Roll Throttle Instructions"), ""}},
        {"Lesson Flight Modes",
         AddLesson<FlightModesTraining>,
         {Term("Flight Modes Title"), Term("Flight Modes Description 1"), Term("Flight Modes Description 2"),
          Term("Flight Modes Instructions"), ""}},
        {"Lesson Race Track",
         AddLesson<RaceTrackTraining>,
         {Term("Race Track Title"), Term("Race Track Description"), "", "", ""}},
        {"Lesson Next Steps",
         AddLesson<NextStepsTraining>,
         {Term("Next Steps Title"), Term("Next Steps Description 1"), Term("Next Steps Description 2"), "",
          ""}},
    };
    return lessons;
}

// A plain framed tile until drawn pictures exist; the panel places it by its local position.
void RegisterPicture(const char* name, Color color) {
    Templates::RegisterWith<RectTransform>(name, [color](GameObject& root) {
        root.GetTransformAs<RectTransform>()->SetSizeDelta({360, 240});
        root.AddComponent<Image>()->SetColor(color);
    });
}

}  // namespace

void TrainingContent::RegisterTemplates() {
    for (const Lesson& lesson : Lessons()) {
        Templates::Register(lesson.Template, [&lesson](GameObject& root) {
            TrainingBase* added = lesson.Add(root);
            added->SetTerms(lesson.Terms);
            added->SetPictures(PICTURES);
        });
    }
    RegisterPicture(PICTURE_RADIO, {0.22f, 0.42f, 0.70f, 1});
    RegisterPicture(PICTURE_GAMEPAD, {0.30f, 0.55f, 0.35f, 1});
    RegisterPicture(PICTURE_KEYBOARD, {0.45f, 0.45f, 0.50f, 1});
    RegisterPicture(PICTURE_MOBILE, {0.70f, 0.50f, 0.22f, 1});
    RegisterPicture(PICTURE_DRONE, {0.55f, 0.25f, 0.60f, 1});
}

const std::vector<std::string>& TrainingContent::Sequence() {
    static const std::vector<std::string> sequence = [] {
        std::vector<std::string> names;
        for (const Lesson& lesson : Lessons()) names.emplace_back(lesson.Template);
        return names;
    }();
    return sequence;
}

TrainingManager* TrainingContent::AddTrainingManager(Transform* parent) {
    auto* manager = GameObject::Create("TrainingManager", parent)->AddComponent<TrainingManager>();
    manager->termThrottlePosition = THROTTLE_POSITION_TERM;
    manager->SetTrainingSequence(Sequence());
    return manager;
}

}  // namespace nimbrel
