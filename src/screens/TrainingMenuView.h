#pragma once
// The lesson panel of TRAINING_IN_GAME_MENU_SCREEN. What the lessons hear of it is its Proceed button, raised
// once the button's click animation has played.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class TrainingMenuView : public Component {
public:
    static inline Event<> OnProceedClicked;
};

}  // namespace nimbrel
