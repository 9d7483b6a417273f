#pragma once
// The training as scene data: one template per lesson with its terms and pictures, the pictures the lesson
// panel shows, the order the lessons run in, and the training manager placed in the menu scene.
#include <string>
#include <vector>

#include "training/TrainingBase.h"

namespace nimbrel {

class TrainingManager;
class Transform;

struct TrainingContent {
    static constexpr const char* THROTTLE_POSITION_TERM = "User Display Notification/Throttle Position";

    static void RegisterTemplates();
    // The lesson templates in the order they run.
    static const std::vector<std::string>& Sequence();
    // The picture templates a lesson template carries (none for a name that is not a lesson).
    static TrainingBase::Pictures LessonPictures(const std::string& lessonTemplate);
    static TrainingManager* AddTrainingManager(Transform* parent = nullptr);
};

}  // namespace nimbrel
