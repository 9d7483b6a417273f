#pragma once
// The message-window service: any part of the system hands it a request, and it opens one modal window at a
// time, a quarter of a second after the request. A request that finds a screen transition running, another
// window open, or the menus on the splash or loading screen waits in a queue; the queue is released one
// record at a time, by a window closing or by a completed screen transition into any other state. No request
// is dropped: those made while the service is disabled, and delayed shows it was disabled in, wait in the
// queue until it is enabled again.
//
// Scene wiring: an overlay canvas above every screen (with its scaler) holding the default window, inactive.
#include <deque>
#include <memory>
#include <vector>

#include "core/MenuUIState.h"
#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "widgets/MessageWindowParams.h"

namespace nimbrel {

class Canvas;
class CanvasScaler;
class MessageWindow;

class MessageWindowManager : public Singleton<MessageWindowManager> {
public:
    // The show delay in seconds.
    static constexpr float TRANSITION_DURATION = 0.25f;

    static inline Event<> OnMessageWindowShown;
    static inline Event<> OnMessageWindowClosed;

    MessageWindow* DefaultMessageWindow() const;
    bool IsMessageWindowOpened() const { return _isMessageWindowOpened; }

    // Starts the delayed show for the request and returns at once.
    void Show(std::shared_ptr<MessageWindowParams> parameters);
    // The delayed show itself, for callers that start it on the manager themselves.
    Routine ShowMessageWindowDelayed(std::shared_ptr<MessageWindowParams> parameters);

    // True while the menus hold windows back: the splash and the loading screens.
    bool CheckUnwantedScreens() const;
    size_t QueuedCount() const { return _paramsQueue.size(); }
    const std::deque<std::shared_ptr<MessageWindowParams>>& Queued() const { return _paramsQueue; }

    // Scene wiring.
    void SetDefaultMessageWindow(MessageWindow* window);
    void SetCanvas(Canvas* canvas, CanvasScaler* canvasScaler);

    void OnEnable() override;
    void OnDisable() override;

protected:
    void Initialize() override;

private:
    static bool IsUnwantedScreen(MenuUIState state);
    bool IsHeldBack(const MessageWindowParams& parameters) const;
    void OpenMessageWindow(const std::shared_ptr<MessageWindowParams>& parameters);
    void OnClosed(MessageWindow* window);
    void ShowQueuedParameters();
    void OnTransitionInDone(MenuUIState state);
    void Subscribe(bool subscribe);
    void HookTemplates(bool hook);
    void SetCanvasEnabled(bool enabled);

    Ref<MessageWindow> _defaultMessageWindow;
    Ref<Canvas> _canvas;
    Ref<CanvasScaler> _canvasScaler;
    std::vector<Ref<MessageWindow>> _templates;
    bool _isMessageWindowOpened = false;
    std::deque<std::shared_ptr<MessageWindowParams>> _paramsQueue;
    // Requests of the delayed shows still waiting out their delay, oldest first.
    std::vector<std::shared_ptr<MessageWindowParams>> _delayedShows;
};

}  // namespace nimbrel
