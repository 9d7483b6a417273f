#pragma once
// A notice that announces itself when it starts and removes its own object after a fixed time.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class Text;

class NotificationPanel : public Component {
public:
    using NotificationPanelEvent = Event<NotificationPanel*>;
    static inline NotificationPanelEvent OnCreated;
    static inline NotificationPanelEvent OnDestroyed;

    void SetText(Text* text);
    void SetDuration(float seconds) { _duration = seconds; }
    void UpdateText(const std::string& text);

    void Start() override;

private:
    Routine Countdown();

    float _duration = 5.0f;
    Ref<Text> _text;
    RoutineHandle _countdown;
};

}  // namespace nimbrel
