/*
 * Checks the text NimbrelTimer writes to its label and when it starts and ends, for counting down,
 * counting up to a finish and counting without end. The fixture puts label and timer on one object
 * and counts the start and end events. Tests that run the timer choose its type and display
 * options, let one frame pass, then call StartTimer and use chosen frame lengths, so the shown
 * values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "support/UIFixture.h"
#include "widgets/NimbrelTimer.h"

namespace nimbrel::testing {
namespace {

class NimbrelTimerTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RectTransform* rect = MakeRect("Timer", Root(), {600, 100});
        label = rect->GetGameObject()->AddComponent<Text>();
        timer = rect->GetGameObject()->AddComponent<NimbrelTimer>();
        timer->SetText(label);
        timer->OnTimerStart.Add(this, [this] { ++starts; });
        timer->OnTimerEnd.Add(this, [this] { ++ends; });
    }
    std::string Shown() const { return label->GetText(); }

    Text* label = nullptr;
    NimbrelTimer* timer = nullptr;
    int starts = 0;
    int ends = 0;
};

struct FormatCase {
    TimerType type;
    bool ms, s, m, h, d;
    float elapsed;
    const char* expected;
};

TEST_F(NimbrelTimerTest, FormatsClockPartsNotTotals) {
    // Parts that are switched off are dropped, not carried over: 3725.5 s is 1 h 2 min 5.5 s and
    // shows minutes 02, not 62. Rounding to milliseconds comes first, so 3599.9996 becomes
    // 3600.000 and shows 01:00:00, while 59.9994 becomes 59.999 and stays 00:59. Days get three
    // digits only in the infinite count.
    const FormatCase cases[] = {
        {TimerType::CountingUp, true, true, true, false, false, 3725.5f, "02:05.500"},
        {TimerType::CountingUp, false, true, true, true, false, 3599.9996f, "01:00:00"},
        {TimerType::CountingUp, false, true, true, false, false, 59.9994f, "00:59"},
        {TimerType::CountingUp, true, true, false, false, false, 0.0005f, "00.001"},
        {TimerType::CountUpInfinite, false, true, true, true, true, 90061, "001:01:01:01"},
        {TimerType::CountingDown, false, true, true, true, true, 90061, "1:01:01:01"},
        {TimerType::CountingUp, false, false, false, false, true, 86400.0f * 12, "12:"},
        {TimerType::CountingUp, false, false, false, false, false, 42, ""},
        {TimerType::CountingUp, true, true, false, false, false, -5.5f, "-05.-500"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.expected);
        timer->SetTimerType(c.type);
        timer->SetDisplayOptions(c.ms, c.s, c.m, c.h, c.d);
        EXPECT_EQ(timer->FormatTime(c.elapsed), c.expected);
    }
}

TEST_F(NimbrelTimerTest, CountsDownToZeroAndEndsOnce) {
    timer->SetTimerType(TimerType::CountingDown);
    timer->SetDisplayOptions(true, true, false, false, false);
    timer->SetStartTime(3, 0, 0, 0);
    Frames(1, 0.25f);
    EXPECT_EQ(Shown(), "03.000");
    EXPECT_FALSE(timer->IsRunning());
    timer->StartTimer();
    EXPECT_EQ(starts, 1);
    Frames(2, 0.25f);
    EXPECT_EQ(Shown(), "02.500");
    // 0.7 s frames from 2.5 s overshoot zero: the label stops at 00.000.
    Frames(4, 0.7f);
    // The four frames give 1.8, 1.1, 0.4 and then -0.3, which is held at zero.
    EXPECT_EQ(Shown(), "00.000");
    EXPECT_EQ(timer->ElapsedTime(), 0.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timer->IsRunning());
    Frames(3, 0.7f);
    EXPECT_EQ(ends, 1);
}

TEST_F(NimbrelTimerTest, CountingUpCrossesMinuteAndHourAndFinishesAtTheFinishTime) {
    timer->SetTimerType(TimerType::CountingUp);
    timer->SetDisplayOptions(false, true, true, true, false);
    // The arguments run seconds, minutes, hours, days, so this is 3598 s, two seconds short of the
    // finish.
    timer->SetStartTime(58, 59, 0, 0);
    timer->SetFinishTime(0, 0, 1, 0);  // 01:00:00
    Frames(1, 0.5f);
    timer->StartTimer();
    EXPECT_EQ(Shown(), "00:59:58");
    Frames(2, 0.5f);
    EXPECT_EQ(Shown(), "00:59:59");
    EXPECT_EQ(ends, 0);
    Frames(2, 0.5f);
    // The frame that reaches the finish shows its own elapsed value and ends the timer.
    EXPECT_EQ(Shown(), "01:00:00");
    EXPECT_EQ(ends, 1);
    Frames(2, 0.5f);
    EXPECT_EQ(Shown(), "01:00:00");
}

TEST_F(NimbrelTimerTest, LoopingTimerShowsItsStartAgainAndStaysStopped) {
    timer->SetTimerType(TimerType::CountingDown);
    timer->SetDisplayOptions(false, true, true, false, false);
    timer->SetStartTime(0, 1, 0, 0);
    Frames(1, 0.5f);
    timer->SetIsLooping(true);  // cleared when the timer started, so it is set afterwards
    timer->StartTimer();
    Frames(1, 59.5f);
    // Half a second is left. Seconds are cut off, not rounded up, so the label reads zero while
    // the timer still runs.
    EXPECT_EQ(Shown(), "00:00");
    EXPECT_TRUE(timer->IsRunning());
    Frames(1, 1.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_EQ(Shown(), "01:00");
    Frames(5, 1.0f);
    EXPECT_EQ(Shown(), "01:00");
}

TEST_F(NimbrelTimerTest, InfiniteCountAndValueOperations) {
    timer->SetTimerType(TimerType::CountUpInfinite);
    timer->SetDisplayOptions(false, true, true, true, true);
    Frames(1, 0.5f);
    timer->StartTimer();
    // Sets 23:59:59, one second before a full day, so the next frame carries through seconds,
    // minutes and hours into the day count.
    timer->SetTimerValue(59, 59, 23, 0);
    Frames(1, 1.0f);
    EXPECT_EQ(Shown(), "001:00:00:00");
    timer->AddTime(0, 0, 0, 9);
    Frames(1, 1.0f);
    EXPECT_EQ(Shown(), "010:00:00:01");
    timer->StopTimer();
    timer->ResetTimer();
    EXPECT_EQ(Shown(), "000:00:00:00");
    timer->SetStartTime(5, 0, 0, 0);
    timer->RestartTimer();
    EXPECT_TRUE(timer->IsRunning());
    // RestartTimer goes back to the start time given just before, 5 s, and raises the start event
    // a second time.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(Shown(), "000:00:00:05");
}

}  // namespace
}  // namespace nimbrel::testing
