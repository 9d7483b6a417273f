// The lesson templates' pictures: every controller and drone picture a lesson names is a template that shows
// its drawn sprite, and each flying lesson has pictures of its own, so the panel never shows another lesson's
// sticks.
#include <gtest/gtest.h>

#include <set>

#include "content/Content.h"
#include "content/TrainingContent.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "support/EngineFixture.h"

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

}  // namespace
}  // namespace nimbrel::testing
