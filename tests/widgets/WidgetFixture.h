#pragma once
// A headless UI engine with the interface-sound service, widgets built as the scenes build them, and
// recorders for the widgets' events.
#include <memory>
#include <string>
#include <vector>

#include "content/WidgetContent.h"
#include "core/AudioComponent.h"
#include "core/AudioManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "support/UIFixture.h"
#include "widgets/NimbrelButton.h"
#include "widgets/NimbrelUIBase.h"

namespace nimbrel::testing {

// The order in which a widget raised its events, by name.
class WidgetEvents {
public:
    explicit WidgetEvents(NimbrelUIBase* widget) : _widget(widget) {
        widget->OnHoverBegin.Add(this, [this](NimbrelUIBase*) { Log.push_back("HoverBegin"); });
        widget->OnHoverEnd.Add(this, [this](NimbrelUIBase*) { Log.push_back("HoverEnd"); });
        widget->OnClick.Add(this, [this](NimbrelUIBase*) { Log.push_back("Click"); });
        widget->OnClickAnimated.Add(this, [this](NimbrelUIBase*) { Log.push_back("ClickAnimated"); });
    }
    ~WidgetEvents() {
        if (NimbrelUIBase* w = _widget.Get()) {
            w->OnHoverBegin.Remove(this);
            w->OnHoverEnd.Remove(this);
            w->OnClick.Remove(this);
            w->OnClickAnimated.Remove(this);
        }
    }
    WidgetEvents(const WidgetEvents&) = delete;
    WidgetEvents& operator=(const WidgetEvents&) = delete;

    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& entry : Log) n += entry == name;
        return n;
    }

    std::vector<std::string> Log;

private:
    Ref<NimbrelUIBase> _widget;
};

class WidgetTest : public UITest {
protected:
    static constexpr const char* SOUND_TEMPLATE = "Widget Test UI Sound";

    void SetUp() override {
        UITest::SetUp();
        Templates::Register(SOUND_TEMPLATE, [](GameObject& root) {
            root.AddComponent<AudioSource>()->SetPlayOnAwake(false);
            root.AddComponent<AudioComponent>();
        });
        mixer = AudioMixer::Create("Widget Test Mixer");
        GameObject* audioObject = GameObject::Create("AudioManager");
        {
            ConstructionScope scope;
            audio = audioObject->AddComponent<AudioManager>();
            audio->SetSoundSourceTemplate(SOUND_TEMPLATE);
            audio->SetAmountOfPools(2);
            audio->SetAudioGroups(mixer->Master(), nullptr, nullptr);
        }
        hoverClip = MakeClip("hover");
        clickClip = MakeClip("click");
    }

    // Ten seconds of silence: longer than any test runs, so a played clip is still playing at its end.
    static std::shared_ptr<AudioClip> MakeClip(const std::string& name) {
        return std::make_shared<AudioClip>(name, std::vector<int16_t>(10 * 8000, 0), 1, 8000);
    }

    // Sound objects playing this clip right now.
    static int Playing(const std::shared_ptr<AudioClip>& clip) {
        int n = 0;
        for (AudioSource* source : FindObjectsOfType<AudioSource>(true))
            n += source->Clip() == clip && source->IsPlaying();
        return n;
    }

    NimbrelButton* MakeButton(WidgetContent::ButtonKind kind = WidgetContent::ButtonKind::DESKTOP,
                              Vector2 position = {}) {
        NimbrelButton* button =
            WidgetContent::CreateButton("Button", Root(), kind, {400, 120}, position, "Caption");
        button->SetAudioClips(hoverClip, clickClip);
        return button;
    }

    // Screen position of a widget's centre (the test canvas maps one unit to one pixel).
    static Vector2 CentreOf(Component* widget) {
        auto* rect = widget->GetGameObject()->GetTransformAs<RectTransform>();
        return rect->WorldRect().Center();
    }
    static void PointerClick(Component* widget) {
        Pointer(PointerPhase::DOWN, CentreOf(widget));
        Pointer(PointerPhase::UP, CentreOf(widget));
    }

    std::shared_ptr<AudioMixer> mixer;
    AudioManager* audio = nullptr;
    std::shared_ptr<AudioClip> hoverClip;
    std::shared_ptr<AudioClip> clickClip;
};

}  // namespace nimbrel::testing
