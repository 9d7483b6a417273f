// The lesson templates' pictures: every controller and drone picture a lesson names is a template that shows
// its drawn sprite, and each flying lesson has pictures of its own, so the panel never shows another lesson's
// sticks.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "content/Content.h"
#include "content/TrainingContent.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "support/EngineFixture.h"
#include "training/TrainingBase.h"

namespace nimbrel::testing {
namespace {

class LessonPicturesTest : public EngineTest {};

TEST_F(LessonPicturesTest, EveryLessonNamesDrawnPicturesOfItsOwn) {
    RegisterContent();
    LogCapture log;
    for (const std::string& lesson : TrainingContent::Sequence()) {
        SCOPED_TRACE(lesson);
        const TrainingBase::Pictures p = TrainingContent::LessonPictures(lesson);
        for (const std::string& name : {p.TavuController, p.Gamepad, p.Keyboard, p.Mobile, p.TavuDrone}) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(Templates::Exists(name));
            GameObject* picture = Instantiate(name);
            ASSERT_NE(picture, nullptr);
            const Image* image = picture->GetComponent<Image>();
            ASSERT_NE(image, nullptr);
            ASSERT_NE(image->GetSprite(), nullptr) << "its sprite file loads";
            EXPECT_GT(picture->GetTransformAs<RectTransform>()->SizeDelta().x, 0);
            Destroy(picture);
        }
        EXPECT_NE(p.TavuController, p.Gamepad);
        EXPECT_NE(p.Gamepad, p.Mobile);
    }
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
    // Each stick lesson shows its own sticks to move and its own drone motion.
    std::set<std::string> radios, gamepads, mobiles, drones;
    const char* stickLessons[] = {"Lesson Throttle",     "Lesson Yaw",  "Lesson Yaw Throttle",
                                  "Lesson Pitch",        "Lesson Roll", "Lesson Pitch Throttle",
                                  "Lesson Roll Throttle"};
    for (const char* lesson : stickLessons) {
        const TrainingBase::Pictures p = TrainingContent::LessonPictures(lesson);
        radios.insert(p.TavuController);
        gamepads.insert(p.Gamepad);
        mobiles.insert(p.Mobile);
        drones.insert(p.TavuDrone);
    }
    for (const auto* kind : {&radios, &gamepads, &mobiles, &drones})
        EXPECT_EQ(kind->size(), std::size(stickLessons));
    const TrainingBase::Pictures none = TrainingContent::LessonPictures("No Such Lesson");
    EXPECT_TRUE(none.TavuController.empty() && none.TavuDrone.empty());
}

// What each lesson puts on the panel, with no controller connected (the on-screen sticks): two pictures, one
// under each text column, never the same one twice; the arming lesson's second picture is its switch, and
// the flight-modes, next-steps and keyboard pictures appear in their lessons.
TEST_F(LessonPicturesTest, EachLessonShowsTwoDifferentPicturesOfItsOwn) {
    RegisterContent();
    std::vector<std::string> area1, area2;
    TrainingBase::OnImageArea1Update.Add(this, [&](const std::string& name) { area1.push_back(name); });
    TrainingBase::OnImageArea2Update.Add(this, [&](const std::string& name) { area2.push_back(name); });
    std::map<std::string, std::pair<std::string, std::string>> shown;
    for (const std::string& lesson : TrainingContent::Sequence()) {
        SCOPED_TRACE(lesson);
        GameObject* object = Instantiate(lesson);
        ASSERT_NE(object, nullptr);
        area1.clear();
        area2.clear();
        object->GetComponent<TrainingBase>()->UpdateUI();
        ASSERT_EQ(area1.size(), 1u);
        ASSERT_EQ(area2.size(), 1u);
        EXPECT_NE(area1[0], area2[0]);
        shown[lesson] = {area1[0], area2[0]};
        Destroy(object);
    }
    TrainingBase::OnImageArea1Update.Remove(this);
    TrainingBase::OnImageArea2Update.Remove(this);
    const std::map<std::string, std::pair<std::string, std::string>> expected{
        {"Lesson Arm", {"Training Picture Mobile Arm", "Training Picture Drone Arm"}},
        {"Lesson Flight Modes",
         {"Training Picture Mobile Flight Modes", "Training Picture Drone Flight Modes"}},
        {"Lesson Next Steps", {"Training Picture Drone Next Steps", "Training Picture Keyboard"}},
    };
    for (const auto& [lesson, pictures] : expected) {
        EXPECT_EQ(shown[lesson].first, pictures.first) << lesson;
        EXPECT_EQ(shown[lesson].second, pictures.second) << lesson;
    }
}

}  // namespace
}  // namespace nimbrel::testing
