#pragma once
// The training as scene data: one template per lesson with its terms and pictures, the pictures the lesson
// panel shows, the order the lessons run in, and the training manager placed in the menu scene.
#include <string>
#include <vector>

namespace nimbrel {

class TrainingManager;
class Transform;

struct TrainingContent {
    static constexpr const char* THROTTLE_POSITION_TERM = "User Display Notification/Throttle Position";

    static void RegisterTemplates();
    // The lesson templates in the order they run.
    static const std::vector<std::string>& Sequence();
    static TrainingManager* AddTrainingManager(Transform* parent = nullptr);
};

}  // namespace nimbrel
