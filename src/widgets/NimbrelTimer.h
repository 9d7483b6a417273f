/*
 * Holds the timer's settings beside its running state. The configured parts are stored together
 * with their totals in seconds; _elapsedTime is what Update moves, and it does so only while
 * _isDisabled is false.
 */
#pragma once
// A clock label that counts up to a finish time, down to zero, or up without end. Scene controls drive it.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "widgets/TimerDisplayOptions.h"
#include "widgets/TimerType.h"

namespace nimbrel {

class Text;

class NimbrelTimer : public Component {
public:
    Event<> OnTimerEnd;
    Event<> OnTimerStart;

    void SetText(Text* text);

    // Begins from the start time, not from where the last stop left the clock.
    void StartTimer();
    void StopTimer();
    void RestartTimer();
    void ResetTimer();
    void SetTimerValue(float seconds, float minutes, float hours, float days);
    void AddTime(float seconds, float minutes, float hours, float days);
    void SetStartTime(float seconds, float minutes, float hours, float days);
    void SetFinishTime(float seconds, float minutes, float hours, float days);
    void SetDisplayOptions(bool hasMilliseconds, bool hasSeconds, bool hasMinutes, bool hasHours,
                           bool hasDays);
    void SetTimerType(TimerType timerType) { _timerType = timerType; }
    // Not const: it stores the split parts and their texts in the members, so a call from outside
    // overwrites those of the time on the label.
    std::string FormatTime(float elapsed);

    bool IsLooping() const { return _isLooping; }
    void SetIsLooping(bool looping) { _isLooping = looping; }
    float ElapsedTime() const { return _elapsedTime; }
    bool IsRunning() const { return !_isDisabled; }

    void Start() override;
    void Update() override;

private:
    // Folds the parts into seconds: 1 min 30 s gives 90, and so does 90 s with 0 min, as no part
    // has an upper limit.
    static float Total(float seconds, float minutes, float hours, float days) {
        return seconds + 60.0f * minutes + 3600.0f * hours + 86400.0f * days;
    }
    void Show();
    void Finish();

    Ref<Text> _textTimer;
    float _startTimeSeconds = 0, _startTimeMinutes = 0, _startTimeHours = 0, _startTimeDays = 0;
    float _finishTimeSeconds = 0, _finishTimeMinutes = 0, _finishTimeHours = 0, _finishTimeDays = 0;
    TimerType _timerType{};
    TimerDisplayOptions _displayOptions;
    bool _isLooping = false;
    // True until StartTimer, so a new timer stands still.
    bool _isDisabled = true;
    float _elapsedTime = 0;
    float _startTime = 0;
    float _finishTime = 0;
    int _milliseconds = 0, _seconds = 0, _minutes = 0, _hours = 0, _days = 0;
    std::string _ms, _s, _m, _h, _d;
};

}  // namespace nimbrel
