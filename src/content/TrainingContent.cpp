/*
 * Turns one table of lessons into everything the training needs by name. Each row pairs a template
 * name with a function that attaches the lesson's component, its terms and the name parts of its
 * sprites. Registration walks the table twice, first for the lesson templates and then for the
 * picture templates they refer to, while the running order is the table's own order. Sprite names
 * are built in one helper and picture template names derived in another, so the names a lesson
 * carries match the names registered. The table is a function-local static, which is what lets
 * callbacks and callers hold references into it.
 */
#include "content/TrainingContent.h"

#include <cctype>
#include <functional>
#include <set>

#include "content/UiBuilders.h"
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

// The lesson panel's pictures fill most of the width of a text column, under its text.
constexpr Vector2 PICTURE_SIZE{640, 320};
constexpr const char* PICTURE_PREFIX = "Training Picture ";
// PictureTemplate cuts off as many characters as this prefix has, so every sprite name passed to
// it must start with it.
constexpr const char* SPRITE_PREFIX = "lesson_";

std::string Term(const char* key) {
    return std::string("Training Menu/") + key;
}

// A row must stay at a fixed address once the table is built, because the registered template
// callbacks keep a reference to it.
struct Lesson {
    const char* Template;
    // Attaches the lesson's component to the new object and returns it as the base type, so
    // RegisterTemplates can fill in any lesson the same way.
    std::function<TrainingBase*(GameObject&)> Add;
    // Positional: an empty string keeps the place of a text the lesson does not have, so the later
    // terms stay in their own slots.
    TrainingBase::Terms Terms;
    // Sprites lesson_<controller>_<Controls> show what to move on each controller, lesson_drone_<Drone>
    // what the drone does.
    const char* Controls;
    const char* Drone;
};

// "Training Picture Radio Yaw Throttle" for the radio's yaw_throttle picture.
std::string PictureTemplate(const std::string& sprite) {
    // Strips the prefix, then turns each underscore into a space and capitalises the letter after
    // it: "lesson_radio_yaw_throttle" becomes "radio_yaw_throttle", then "Radio Yaw Throttle"
    // behind the picture prefix.
    std::string name = PICTURE_PREFIX;
    bool wordStart = true;
    for (char c : sprite.substr(std::string(SPRITE_PREFIX).size())) {
        if (c == '_') {
            name += ' ';
            wordStart = true;
        } else {
            // The cast to unsigned char is needed because toupper is undefined for negative char
            // values.
            name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            wordStart = false;
        }
    }
    return name;
}

// The member order matters: SpritesOf fills this by position, so reordering the members would
// silently swap pictures between controllers.
struct LessonSprites {
    std::string Radio, Gamepad, Keyboard, Mobile, Drone;
};

LessonSprites SpritesOf(const Lesson& lesson) {
    // The keyboard name leaves out this suffix, so all lessons share the single sprite
    // "lesson_keyboard", whereas radio, gamepad and mobile each get one per Controls value.
    const std::string controls = std::string("_") + lesson.Controls;
    return {SPRITE_PREFIX + std::string("radio") + controls,
            SPRITE_PREFIX + std::string("gamepad") + controls, SPRITE_PREFIX + std::string("keyboard"),
            SPRITE_PREFIX + std::string("mobile") + controls,
            SPRITE_PREFIX + std::string("drone_") + lesson.Drone};
}

TrainingBase::Pictures PicturesOf(const Lesson& lesson) {
    const LessonSprites s = SpritesOf(lesson);
    return {PictureTemplate(s.Radio), PictureTemplate(s.Gamepad), PictureTemplate(s.Keyboard),
            PictureTemplate(s.Mobile), PictureTemplate(s.Drone)};
}

// Gives every lesson class a function of the same signature, so the table can name the class as a
// template argument and needs no lambda per row.
template <class T>
TrainingBase* AddLesson(GameObject& root) {
    return root.AddComponent<T>();
}

// In the order they run. The race comes second to last, so only the closing text runs on the race track and
// the training track is never put back.
const std::vector<Lesson>& Lessons() {
    // Built on the first call and kept until the program ends. Both the template callbacks and
    // Sequence read from it, so adding, removing or moving a row changes the registered templates
    // and the running order together.
    static const std::vector<Lesson> lessons{
        {"Lesson Basics",
         AddLesson<BasicsTraining>,
         {Term("Basics Title"), Term("Basic Description"), "", "", ""},
         "basics",
         "basics"},
        {"Lesson Arm",
         AddLesson<ArmTraining>,
         {Term("Arm Title"), Term("Arm Description"), "", Term("Arm Instructions"), ""},
         "arm",
         "arm"},
        {"Lesson Throttle",
         AddLesson<ThrottleTraining>,
         {Term("Throttle Title"), Term("Throttle Description"), "", Term("Throttle Instructions"),
          Term("Throttle Correction")},
         "throttle",
         "throttle"},
        {"Lesson Yaw",
         AddLesson<YawTraining>,
         {Term("Yaw Title"), Term("Yaw Description"), "", Term("Yaw Instructions"), Term("Yaw Correction")},
         "yaw",
         "yaw"},
        {"Lesson Yaw Throttle",
         AddLesson<YawThrottleTraining>,
         {Term("Yaw Throttle Title"), Term("Yaw Throttle Description"), "", Term("Yaw Throttle Instructions"),
          ""},
         "yaw_throttle",
         "yaw_throttle"},
        {"Lesson Pitch",
         AddLesson<PitchTraining>,
         {Term("Pitch Title"), Term("Pitch Description"), "", Term("Pitch Instructions"),
          Term("Pitch Correction")},
         "pitch",
         "pitch"},
        {"Lesson Pitch Throttle",
         AddLesson<PitchThrottleTraining>,
         {Term("Pitch Throttle Title"), Term("Pitch Throttle Description"), "",
          Term("Pitch Throttle Instructions"), Term("Pitch Throttle Correction")},
         "pitch_throttle",
         "pitch_throttle"},
        {"Lesson Roll",
         AddLesson<RollTraining>,
         {Term("Roll Title"), Term("Roll Description"), "", Term("Roll Instructions"),
          Term("Roll Correction")},
         "roll",
         "roll"},
        {"Lesson Roll Throttle",
         AddLesson<RollThrottleTraining>,
         {Term("Roll Throttle Title"), Term("Roll Throttle Description"), "",
          Term("Roll Throttle Instructions"), ""},
         "roll_throttle",
         "roll_throttle"},
        {"Lesson Flight Modes",
         AddLesson<FlightModesTraining>,
         {Term("Flight Modes Title"), Term("Flight Modes Description 1"), Term("Flight Modes Description 2"),
          Term("Flight Modes Instructions"), ""},
         "flight_modes",
         "flight_modes"},
        {"Lesson Race Track",
         AddLesson<RaceTrackTraining>,
         {Term("Race Track Title"), Term("Race Track Description"), "", "", ""},
         "race",
         "race"},
        {"Lesson Next Steps",
         AddLesson<NextStepsTraining>,
         {Term("Next Steps Title"), Term("Next Steps Description 1"), Term("Next Steps Description 2"), "",
          ""},
         "next_steps",
         "next_steps"},
    };
    return lessons;
}

// The panel places a picture by its local position, so it stays centred on its area.
void RegisterPicture(const std::string& sprite) {
    // The sprite name is captured by value because the caller's set of names is gone by the time
    // the template is built.
    Templates::RegisterWith<RectTransform>(PictureTemplate(sprite), [sprite](GameObject& root) {
        auto* rect = root.GetTransformAs<RectTransform>();
        rect->SetSizeDelta(PICTURE_SIZE);
        // The area is twice as wide as it is high; preserving the aspect keeps a sprite of other
        // proportions from being distorted to fill it.
        UiBuilders::AddImage(rect, sprite, Color{1, 1, 1, 1})->SetPreserveAspect(true);
    });
}

}  // namespace

void TrainingContent::RegisterTemplates() {
    for (const Lesson& lesson : Lessons()) {
        // Capturing by reference is valid here only because the row lives in the static table; a
        // row from a local copy would dangle when the template is built later.
        Templates::Register(lesson.Template, [&lesson](GameObject& root) {
            TrainingBase* added = lesson.Add(root);
            added->SetTerms(lesson.Terms);
            added->SetPictures(PicturesOf(lesson));
        });
    }
    // The set drops repeated names, so each picture template is registered once. The twelve
    // lessons name sixty sprites, of which forty-nine differ, since the keyboard one comes up in
    // every lesson.
    std::set<std::string> sprites;
    for (const Lesson& lesson : Lessons()) {
        const LessonSprites s = SpritesOf(lesson);
        sprites.insert({s.Radio, s.Gamepad, s.Keyboard, s.Mobile, s.Drone});
    }
    for (const std::string& sprite : sprites) RegisterPicture(sprite);
}

TrainingBase::Pictures TrainingContent::LessonPictures(const std::string& lessonTemplate) {
    // Compares the text of the names, not the pointers, and the match is case-sensitive. A name
    // that matches no row falls through to a default-constructed result.
    for (const Lesson& lesson : Lessons())
        if (lessonTemplate == lesson.Template) return PicturesOf(lesson);
    return {};
}

const std::vector<std::string>& TrainingContent::Sequence() {
    // The lambda runs once, on the first call, so later calls return the same vector and a caller
    // may keep the reference.
    static const std::vector<std::string> sequence = [] {
        std::vector<std::string> names;
        for (const Lesson& lesson : Lessons()) names.emplace_back(lesson.Template);
        return names;
    }();
    return sequence;
}

TrainingManager* TrainingContent::AddTrainingManager(Transform* parent) {
    auto* manager = GameObject::Create("TrainingManager", parent)->AddComponent<TrainingManager>();
    // The manager receives template names, not lesson objects, so these must be the names
    // RegisterTemplates registers; taking both from the same table ensures that.
    manager->termThrottlePosition = THROTTLE_POSITION_TERM;
    manager->SetTrainingSequence(Sequence());
    return manager;
}

}  // namespace nimbrel
