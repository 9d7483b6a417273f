// A menu-sized canvas (about 300 elements: a tab strip and a scrolling list of 30 settings rows, each with
// a background, labels, arrows, a slider and a button) driven the way a menu is:
// - UILayoutAndEvents: one frame of the headless host with the pointer sweeping over the rows (enter and exit
//   on most frames) and a clock label changing every frame, so layout and event routing both work;
// - UIBuildMesh: batching every canvas into vertex arrays (what the draw uploads);
// - UIDraw: the GL draw of that array on Mesa's software GL (skipped without a GL context).
// Reports µs per frame and heap allocations per frame (0 in steady state).
#include <benchmark/benchmark.h>
#include "support/CountingAllocator.h"
#include "support/HeadlessWindow.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/GL.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace {
using namespace nimbrel;

constexpr int ROWS = 30;
constexpr float FRAME = 1.0f / 60.0f;

// Builds the canvas, then drives it a frame at a time. Build must run before the first Step, which
// writes through clock without a check, and clock is null until Build has set it.
struct Menu {
    int elements = 0;
    Text* clock = nullptr;

    // Picture and Label create their objects through this method too, so elements counts them all:
    // the tab strip, 4 tabs with a label each, the view, its content, 30 rows of 10 and the clock
    // make 312. The canvas is created directly and is not counted.
    RectTransform* Rect(const char* name, Transform* parent, Vector2 size) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
        auto* rect = go->GetTransformAs<RectTransform>();
        rect->SetSizeDelta(size);
        ++elements;
        return rect;
    }
    Image* Picture(const char* name, Transform* parent, Vector2 size, Color color) {
        Image* image = Rect(name, parent, size)->GetGameObject()->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }
    Text* Label(const char* name, Transform* parent, Vector2 size, const std::string& text) {
        Text* label = Rect(name, parent, size)->GetGameObject()->AddComponent<Text>();
        label->SetText(text);
        label->SetFontSize(34);
        label->SetRaycastTarget(false);
        return label;
    }

    void Build() {
        UISystem::Get().SetScreenSize({1920, 1080});
        GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        Transform* root = canvas->GetTransform();

        RectTransform* tabs = Rect("Tabs", root, {1600, 90});
        tabs->SetAnchoredPosition({0, 440});
        tabs->GetGameObject()->AddComponent<HorizontalLayoutGroup>()->SetSpacing(20);
        for (const char* caption : {"General", "Drone", "Video", "Rates"}) {
            Image* tab = Picture("Tab", tabs, {300, 80}, {0.1f, 0.1f, 0.12f, 0.9f});
            Text* label = Label("Label", tab->GetTransform(), {280, 60}, caption);
            auto* fitter = label->GetGameObject()->AddComponent<ContentSizeFitter>();
            fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PREFERRED_SIZE);
        }

        Image* view = Picture("View", root, {1800, 760}, {0, 0, 0, 0.4f});
        view->GetGameObject()->AddComponent<Mask>();
        auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
        RectTransform* content = Rect("Content", view->GetTransform(), {0, 0});
        // Stretched along the view's top edge, so the 0 in the size delta means as wide as the
        // view; with the pivot at the top, added height grows downwards.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        auto* list = content->GetGameObject()->AddComponent<VerticalLayoutGroup>();
        list->SetSpacing(8);
        list->SetChildForceExpandHeight(false);
        // Thirty rows of 90 and 29 gaps of 8 ask for a height of 2932 in a view of 760, so about
        // eight rows show at a time and the mask cuts off the rest.
        content->GetGameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
            ContentSizeFitter::FitMode::PREFERRED_SIZE);
        scroll->SetContent(content);
        scroll->SetHorizontal(false);

        for (int i = 0; i < ROWS; ++i) {
            Image* row = Picture("Row", content, {0, 0}, {0.15f, 0.15f, 0.18f, 0.8f});
            row->GetGameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(90);
            auto* h = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
            // The row places its children but leaves their sizes alone: the seven widths come to
            // 1540, and six gaps of 16 bring that to 1636, which fits the view's 1800.
            h->SetChildControlWidth(false);
            h->SetChildControlHeight(false);
            h->SetChildForceExpandWidth(false);
            h->SetChildAlignment(TextAnchor::MIDDLE_LEFT);
            h->SetSpacing(16);
            Transform* r = row->GetTransform();
            Label("Title", r, {520, 60}, "Setting row " + std::to_string(i + 1));
            Picture("ArrowLeft", r, {40, 40}, Color::White());
            Label("Value", r, {160, 60}, "0." + std::to_string(i % 10) + "5");
            Picture("ArrowRight", r, {40, 40}, Color::White());
            Image* bar = Picture("Bar", r, {500, 12}, {0.6f, 0.6f, 0.6f, 1});
            Picture("Handle", bar->GetTransform(), {30, 30}, Color::White());
            Label("Unit", r, {80, 60}, "dB");
            Image* button = Picture("Button", r, {200, 70}, {0.9f, 0.4f, 0.1f, 1});
            Label("Caption", button->GetTransform(), {180, 50}, "Reset");
        }
        clock = Label("Clock", root, {400, 60}, "00:00");
        clock->GetRectTransform()->SetAnchoredPosition({700, -500});
    }

    // The pointer sweeps down the list, one row further each frame.
    void Step(Engine& engine, int frame) {
        PointerEvent move;
        // 97 shares no factor with 700, so the sweep reaches all 700 heights from 120 to 819
        // before it repeats; frame 7 gives 799 and frame 8 wraps to 196.
        move.Position = {960, 120 + static_cast<float>((frame * 97) % 700)};
        move.Phase = PointerPhase::MOVE;
        EventSystem::Current().ProcessPointer(move);
        char text[16];
        // The clock counts frames, not time: frame 59 gives 00:59 and frame 60 gives 01:00.
        // Neighbouring frames never share a text, so each step has a changed label to lay out.
        std::snprintf(text, sizeof(text), "%02d:%02d", (frame / 60) % 60, frame % 60);
        clock->SetText(text);
        engine.Step(FRAME);
    }
};

void Report(benchmark::State& state, const Menu& menu, long long allocations) {
    state.counters["elements"] = menu.elements;
    // kAvgIterations divides the total by the iteration count, so 500 allocations in 1000
    // iterations show as 0.5.
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_UILayoutAndEvents(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::WARNING);
    Engine engine;
    Menu menu;
    menu.Build();
    // Runs on from the warm-up into the timed loop, so pointer and clock continue without a jump:
    // the first timed frame is 120, with the clock at 02:00.
    int frame = 0;
    for (; frame < 120; ++frame) menu.Step(engine, frame);  // warm caches and glyphs
    long long before = nimbrel::bench::AllocationCount();
    for (auto _ : state) menu.Step(engine, frame++);
    // The allocation count is read before Report is entered, so the entries Report adds to the
    // counters are not charged to the frames.
    Report(state, menu, nimbrel::bench::AllocationCount() - before);
}
BENCHMARK(BM_UILayoutAndEvents)->Unit(benchmark::kMicrosecond);

void BM_UIBuildMesh(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::WARNING);
    Engine engine;
    Menu menu;
    menu.Build();
    for (int frame = 0; frame < 60; ++frame) menu.Step(engine, frame);
    UISystem& ui = UISystem::Get();
    // The menu is not stepped again after this, so each timed pass batches the same content, and
    // whatever only the first build has to allocate stays out of the count.
    ui.BuildMesh();
    long long before = nimbrel::bench::AllocationCount();
    for (auto _ : state) {
        ui.BuildMesh();
        benchmark::DoNotOptimize(ui.Mesh().Vertices().data());
    }
    Report(state, menu, nimbrel::bench::AllocationCount() - before);
    state.counters["quads"] = ui.Mesh().QuadCount();
    state.counters["draws"] = static_cast<double>(ui.Mesh().Commands().size());
}
BENCHMARK(BM_UIBuildMesh)->Unit(benchmark::kMicrosecond);

void BM_UIDraw(benchmark::State& state) {
    // Has to come before the window is opened, because SDL reads its driver variables when video
    // starts.
    bench::UseHeadlessDrivers();
    Log::SetMinimumLevel(LogLevel::WARNING);
    Engine engine;
    std::unique_ptr<Window> window = bench::OpenHiddenWindow(state, 1920, 1080);
    if (!window) return;
    Menu menu;
    menu.Build();
    for (int frame = 0; frame < 60; ++frame) menu.Step(engine, frame);
    UISystem& ui = UISystem::Get();
    // One complete draw before the count keeps first-use work out of the figures, and glFinish
    // stops it from spilling into the first timed pass.
    ui.BuildMesh();
    ui.DrawMesh();
    glFinish();
    long long before = nimbrel::bench::AllocationCount();
    for (auto _ : state) {
        ui.BuildMesh();
        ui.DrawMesh();
        // GL may queue its commands, so without this wait the loop could time little more than
        // their submission. The figure includes the mesh build, which BM_UIBuildMesh measures
        // alone.
        glFinish();
    }
    Report(state, menu, nimbrel::bench::AllocationCount() - before);
}
BENCHMARK(BM_UIDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
