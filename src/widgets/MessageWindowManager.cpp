#include "widgets/MessageWindowManager.h"

#include <algorithm>

#include "core/ApplicationManager.h"
#include "core/MenuUIManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "widgets/MessageWindow.h"

namespace nimbrel {
namespace {

// Without the state machine the menus are taken to be where they start, on the splash screen.
MenuUIState CurrentState() {
    MenuUIManager* menu = MenuUIManager::Instance();
    return menu ? menu->CurrentMenuUIState() : MenuUIState::START_SPLASH_SCREEN;
}

bool IsTransitionInProgress() {
    MenuUIManager* menu = MenuUIManager::Instance();
    return menu && menu->IsTransitionInProgress();
}

}  // namespace

void MessageWindowManager::Initialize() {
    Singleton::Initialize();
    _templates = {_defaultMessageWindow};
    _paramsQueue.clear();
    _delayedShows.clear();
    if (CanvasScaler* scaler = _canvasScaler.Get())
        scaler->SetReferenceResolution(
            {ApplicationManager::REFERENT_CANVAS_WIDTH, ApplicationManager::REFERENT_CANVAS_HEIGHT});
    _isMessageWindowOpened = false;
    SetCanvasEnabled(false);
}

void MessageWindowManager::OnEnable() {
    Subscribe(true);
    // Requests kept while the service was off go on as if a window had just closed.
    if (!_isMessageWindowOpened && !_paramsQueue.empty()) ShowQueuedParameters();
}

void MessageWindowManager::OnDisable() {
    Subscribe(false);
    // The delayed shows stop with the service; their requests wait in the queue for its return.
    for (std::shared_ptr<MessageWindowParams>& parameters : _delayedShows)
        _paramsQueue.push_back(std::move(parameters));
    _delayedShows.clear();
}

MessageWindow* MessageWindowManager::DefaultMessageWindow() const {
    return _defaultMessageWindow.Get();
}

void MessageWindowManager::Show(std::shared_ptr<MessageWindowParams> parameters) {
    if (!IsActiveAndEnabled() && !IsBeingCreated()) {
        // No routine runs on a disabled service: the request waits for its return.
        if (parameters)
            _paramsQueue.push_back(std::move(parameters));
        else
            Log::Error("MessageWindowManager :: Show :: no message window parameters given!");
        return;
    }
    StartRoutine(ShowMessageWindowDelayed(std::move(parameters)));
}

Routine MessageWindowManager::ShowMessageWindowDelayed(std::shared_ptr<MessageWindowParams> parameters) {
    if (!parameters) {
        Log::Error("MessageWindowManager :: Show :: no message window parameters given!");
        co_return;
    }
    // A window closes only through one of its buttons, and while it stays open every later request waits: a
    // request without any button would block the service for the rest of the run.
    if (!parameters->HasAnyButton()) {
        Log::Error(Str("MessageWindowManager :: Show :: message '", parameters->Message(),
                       "' has no button; the Dismiss button is added"));
        parameters->Builder().SetFirstNButtonText(MessageWindowParams::TERM_DISMISS);
    }
    _delayedShows.push_back(parameters);
    co_await WaitForSeconds(TRANSITION_DURATION);
    if (auto at = std::find(_delayedShows.begin(), _delayedShows.end(), parameters);
        at != _delayedShows.end())
        _delayedShows.erase(at);
    if (IsHeldBack(*parameters)) {
        _paramsQueue.push_back(std::move(parameters));
        co_return;
    }
    OpenMessageWindow(parameters);
}

bool MessageWindowManager::IsUnwantedScreen(MenuUIState state) {
    return state == MenuUIState::START_SPLASH_SCREEN || state == MenuUIState::LOADING_SCENE_SCREEN;
}

bool MessageWindowManager::CheckUnwantedScreens() const {
    return IsUnwantedScreen(CurrentState());
}

bool MessageWindowManager::IsHeldBack(const MessageWindowParams& parameters) const {
    if (IsTransitionInProgress() || _isMessageWindowOpened) return true;
    return !parameters.BypassHoldBack() && CheckUnwantedScreens();
}

void MessageWindowManager::OpenMessageWindow(const std::shared_ptr<MessageWindowParams>& parameters) {
    int index = parameters->TemplateId();
    if (index < 0 || index >= static_cast<int>(_templates.size())) index = 0;
    MessageWindow* window = _templates.empty() ? nullptr : _templates[static_cast<size_t>(index)].Get();
    if (!window) {
        // Keep the request: it shows once a window exists and the queue is released again.
        Log::Error("MessageWindowManager :: OpenMessageWindow :: there is no message window to open!");
        _paramsQueue.push_front(parameters);
        return;
    }
    _isMessageWindowOpened = true;
    SetCanvasEnabled(true);
    window->Initialize(*parameters);
    window->GetGameObject()->SetActive(true);
    OnMessageWindowShown.Invoke();
}

void MessageWindowManager::OnClosed(MessageWindow* window) {
    if (window) window->GetGameObject()->SetActive(false);
    _isMessageWindowOpened = false;
    OnMessageWindowClosed.Invoke();
    ShowQueuedParameters();
}

void MessageWindowManager::ShowQueuedParameters() {
    if (_paramsQueue.empty()) {
        SetCanvasEnabled(false);
        return;
    }
    std::shared_ptr<MessageWindowParams> next = std::move(_paramsQueue.front());
    _paramsQueue.pop_front();
    StartRoutine(ShowMessageWindowDelayed(std::move(next)));
}

void MessageWindowManager::OnTransitionInDone(MenuUIState) {
    if (_isMessageWindowOpened) return;
    // The state test reads the current state, not the event's. The start-up's failure warning at the front is
    // exempt from it, as it is when first shown.
    const bool frontBypasses = !_paramsQueue.empty() && _paramsQueue.front()->BypassHoldBack();
    if (!CheckUnwantedScreens() || frontBypasses) ShowQueuedParameters();
}

void MessageWindowManager::SetDefaultMessageWindow(MessageWindow* window) {
    HookTemplates(false);
    _defaultMessageWindow = window;
    // There is only ever the default window.
    _templates = {_defaultMessageWindow};
    if (IsActiveAndEnabled()) HookTemplates(true);
}

void MessageWindowManager::SetCanvas(Canvas* canvas, CanvasScaler* canvasScaler) {
    _canvas = canvas;
    _canvasScaler = canvasScaler;
    if (!_isInitialized) return;
    if (canvasScaler)
        canvasScaler->SetReferenceResolution(
            {ApplicationManager::REFERENT_CANVAS_WIDTH, ApplicationManager::REFERENT_CANVAS_HEIGHT});
    SetCanvasEnabled(_isMessageWindowOpened);
}

void MessageWindowManager::Subscribe(bool subscribe) {
    HookTemplates(subscribe);
    MenuUIManager::OnTransitionInDone.Hook(this, &MessageWindowManager::OnTransitionInDone, subscribe);
}

void MessageWindowManager::HookTemplates(bool hook) {
    for (const Ref<MessageWindow>& window : _templates)
        if (MessageWindow* w = window.Get()) w->OnClosed.Hook(this, &MessageWindowManager::OnClosed, hook);
}

void MessageWindowManager::SetCanvasEnabled(bool enabled) {
    if (Canvas* canvas = _canvas.Get()) canvas->SetEnabled(enabled);
}

}  // namespace nimbrel
