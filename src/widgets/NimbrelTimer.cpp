/*
 * Moves a time value in seconds and writes it to a label. Start folds the configured start and
 * finish parts into totals and leaves the timer stopped; StartTimer then lets Update move the
 * elapsed time by the frame time until Finish ends the run. Show turns the elapsed time into text
 * through FormatTime, which also leaves the split parts in the members.
 */
#include "widgets/NimbrelTimer.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"

namespace nimbrel {
namespace {

// A zero-padded integer with its own minus sign ("-05"); width 0 pads nothing.
std::string Padded(int value, int width) {
    char buffer[32];
    // The minus is written outside the width; a plain "%02d" would count the sign as a digit and
    // turn -5 into "-5".
    if (value < 0)
        std::snprintf(buffer, sizeof buffer, "-%0*d", width, -value);
    else
        std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

}  // namespace

void NimbrelTimer::SetText(Text* text) {
    _textTimer = text;
}

void NimbrelTimer::Start() {
    _isLooping = false;
    _isDisabled = true;
    _startTime = Total(_startTimeSeconds, _startTimeMinutes, _startTimeHours, _startTimeDays);
    _finishTime = Total(_finishTimeSeconds, _finishTimeMinutes, _finishTimeHours, _finishTimeDays);
    _elapsedTime = _startTime;
    Show();
}

void NimbrelTimer::Update() {
    if (_isDisabled) return;
    const float dt = Time::DeltaTime();
    bool finished = false;
    switch (_timerType) {
        case TimerType::CountUpInfinite:
            _elapsedTime += dt;
            break;
        case TimerType::CountingDown:
            _elapsedTime -= dt;
            // A frame can overshoot: 0.01 s left minus a 0.02 s frame gives -0.01, which StopTimer
            // sets back to 0.
            finished = _elapsedTime <= 0;
            break;
        case TimerType::CountingUp:
            _elapsedTime += dt;
            finished = _finishTime <= _elapsedTime;
            break;
    }
    // The reached time is shown before Finish, whose event handlers may change the timer again.
    Show();
    if (finished) Finish();
}

void NimbrelTimer::Finish() {
    StopTimer();
    if (_isLooping) {
        _elapsedTime = _startTime;
        Show();
    }
}

void NimbrelTimer::StartTimer() {
    _elapsedTime = _startTime;
    Show();
    _isDisabled = false;
    OnTimerStart.Invoke();
}

// Serves both a manual stop and a run that reached its end; OnTimerEnd does not tell them apart.
void NimbrelTimer::StopTimer() {
    _isDisabled = true;
    // The clamp comes before the event, so listeners read 0 and not the overshoot.
    if (_elapsedTime < 0) {
        _elapsedTime = 0;
        Show();
    }
    OnTimerEnd.Invoke();
}

void NimbrelTimer::RestartTimer() {
    _elapsedTime = _startTime;
    Show();
    StartTimer();
}

void NimbrelTimer::ResetTimer() {
    _elapsedTime = _startTime;
    Show();
}

// The label is not redrawn here; a running timer shows the new value at its next Update.
void NimbrelTimer::SetTimerValue(float seconds, float minutes, float hours, float days) {
    _elapsedTime = Total(seconds, minutes, hours, days);
}

void NimbrelTimer::AddTime(float seconds, float minutes, float hours, float days) {
    _elapsedTime += Total(seconds, minutes, hours, days);
}

// The parts are kept beside the total because Start computes the total from them again. The
// elapsed time stays as it is until the timer is started or reset.
void NimbrelTimer::SetStartTime(float seconds, float minutes, float hours, float days) {
    _startTimeSeconds = seconds;
    _startTimeMinutes = minutes;
    _startTimeHours = hours;
    _startTimeDays = days;
    _startTime = Total(seconds, minutes, hours, days);
}

void NimbrelTimer::SetFinishTime(float seconds, float minutes, float hours, float days) {
    _finishTimeSeconds = seconds;
    _finishTimeMinutes = minutes;
    _finishTimeHours = hours;
    _finishTimeDays = days;
    _finishTime = Total(seconds, minutes, hours, days);
}

void NimbrelTimer::SetDisplayOptions(bool hasMilliseconds, bool hasSeconds, bool hasMinutes, bool hasHours,
                                     bool hasDays) {
    _displayOptions = {hasMilliseconds, hasSeconds, hasMinutes, hasHours, hasDays};
}

std::string NimbrelTimer::FormatTime(float elapsed) {
    // Whole milliseconds, halves away from zero; every part keeps the sign of the time.
    const long long total = std::llround(static_cast<double>(elapsed) * 1000.0);
    // 3725.5 s is 3725500 ms: 500 ms, 5 s (3725 % 60), 2 min (62 % 60), 1 h, 0 days, or
    // "01:02:05.500" with all but days shown. A hidden part is dropped, not carried: 90 s with
    // seconds alone reads "30".
    _milliseconds = static_cast<int>(total % 1000);
    _seconds = static_cast<int>(total / 1000 % 60);
    _minutes = static_cast<int>(total / 60000 % 60);
    _hours = static_cast<int>(total / 3600000 % 24);
    _days = static_cast<int>(total / 86400000);
    const bool infinite = _timerType == TimerType::CountUpInfinite;
    _d = _displayOptions._days ? Padded(_days, infinite ? 3 : 0) + ":" : "";
    _h = _displayOptions._hours ? Padded(_hours, 2) + ":" : "";
    _m = _displayOptions._minutes ? Padded(_minutes, 2) + ":" : "";
    _s = _displayOptions._seconds ? Padded(_seconds, 2) : "";
    _ms = _displayOptions._milliseconds ? "." + Padded(_milliseconds, 3) : "";
    return _d + _h + _m + _s + _ms;
}

void NimbrelTimer::Show() {
    std::string text = FormatTime(_elapsedTime);
    if (Text* label = _textTimer.Get()) label->SetText(std::move(text));
}

}  // namespace nimbrel
