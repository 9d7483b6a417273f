/*
 * Keeps one focused navigation node in _current and changes it on key presses, pointer hovers and
 * the events of screens, message windows and calibration. When the code moves the focus, the order
 * is fixed: EndHover on the old node, then SetCurrent, then HoverBegin on the new widget.
 * _defaultInitial is the node to fall back to; UpdateDefaultInitial sets it along with the focus,
 * and an opening message window parks the focus in it. Update reads the keys and tries value rows
 * and the settings screen's rules before the plain link movement in Move, which also scrolls the
 * lists.
 */
#include "screens/UINavigationController.h"

#include <algorithm>

#include "controls/JoystickManager.h"
#include "core/MenuUIManager.h"
#include "engine/core/EventWiring.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "screens/ChooseMapButtonController.h"
#include "screens/ChooseTrackButtonListener.h"
#include "widgets/MessageWindow.h"
#include "widgets/MessageWindowManager.h"
#include "widgets/NimbrelButton.h"
#include "widgets/NimbrelNavigationElement.h"
#include "widgets/NimbrelRateElement.h"
#include "widgets/NimbrelSliderElement.h"
#include "widgets/NimbrelToggleElement.h"
#include "widgets/NimbrelToggleLayoutGroup.h"
#include "widgets/NimbrelUIBase.h"

namespace nimbrel {
namespace {

using Nav = UINavigationController;

// None both for no node and for a node without a widget, so callers need a single check.
NimbrelUIBase* WidgetOf(NimbrelNavigationElement* node) {
    return node ? node->Base.Get() : nullptr;
}

// The sum is clamped to 0..1, so a step past an end stops there: 0.95 + 0.15 gives 1. Without a
// bar nothing happens.
void AddToScrollbar(Scrollbar* bar, float change) {
    if (bar) bar->SetValue(std::clamp(bar->Value() + change, 0.0f, 1.0f));
}

// The smallest vertical scroll of the list holding the node that shows the whole node with the list's gap
// around it (so its glow is not cut and no sliver of the next entry shows), through the list's scrollbar so
// the bar follows. The first and the last entry bring the list to its ends.
void ScrollIntoView(Scrollbar* bar, const GameObject* node) {
    auto* scroll = node->GetComponentInParent<ScrollRect>();
    auto* rect = node->GetTransformAs<RectTransform>();
    if (!scroll || !rect || !scroll->Content() || !scroll->Viewport()) return;
    Rect item = rect->WorldRect();
    if (auto* column = scroll->Content()->GetGameObject()->GetComponent<VerticalLayoutGroup>();
        column && rect->Size().y > 0) {
        // Spacing is in the list's local units while the rects are in world units, so it is scaled
        // by the node's world height over its local height. With a spacing of 10, a world height
        // of 60 and a local height of 40, the gap is 15.
        const float gap = column->Spacing() * item.height / rect->Size().y;
        item = Rect::MinMax(item.x, item.y - gap, item.XMax(), item.YMax() + gap);
    }
    const Rect content = scroll->Content()->WorldRect();
    const Rect view = scroll->Viewport()->WorldRect();
    const float scrollable = content.height - view.height;
    // A list that fits its viewport has nothing to scroll, and the division by scrollable below
    // needs a positive value.
    if (!(scrollable > 0)) return;
    // When less than half the item's height is left between it and the end of the content, the
    // item is stretched to that end, so any padding there is scrolled into view too. The next
    // check does the same at the bottom.
    if (content.YMax() - item.YMax() < item.height / 2)
        item = Rect::MinMax(item.x, item.y, item.XMax(), content.YMax());
    if (item.YMin() - content.YMin() < item.height / 2)
        item = Rect::MinMax(item.x, content.YMin(), item.XMax(), item.YMax());
    // A node already fully visible gives no shift. One taller than the viewport that sticks out on
    // both sides is aligned by its top, which is tested first.
    float shift = 0;
    if (item.YMax() > view.YMax())
        shift = item.YMax() - view.YMax();
    else if (item.YMin() < view.YMin())
        shift = item.YMin() - view.YMin();
    if (shift == 0) return;
    // The shift becomes a share of the scrollable height, and larger values show higher parts of
    // the list. With a content of 1000 and a view of 400, a node 60 below the view gives -60 /
    // 600, so the position drops by 0.1.
    const float value = std::clamp(scroll->VerticalNormalizedPosition() + shift / scrollable, 0.0f, 1.0f);
    if (bar)
        bar->SetValue(value);
    else
        scroll->SetVerticalNormalizedPosition(value);
}

bool OnSettingsScreen() {
    MenuUIManager* menu = MenuUIManager::Instance();
    return menu && menu->CurrentMenuUIState() == MenuUIState::SETTING_MENU_SCREEN;
}

// Inside an open window only its own buttons count: the screen's rules stay behind it.
bool MessageWindowOpen() {
    MessageWindowManager* windows = MessageWindowManager::Instance();
    return windows && windows->IsMessageWindowOpened();
}

// Hands one step to the row component of type T if the object has one. True means that the key is
// used up, whether or not the row's value changed, so the focus must not move as well.
template <typename T>
bool Step(GameObject* go, bool left) {
    T* row = go->GetComponent<T>();
    if (!row) return false;
    if (left)
        row->SimulateLeftClick();
    else
        row->SimulateRightClick();
    return true;
}

}  // namespace

void UINavigationController::Initialize() {
    Singleton::Initialize();
    ClearFocus();
}

void UINavigationController::SetDefaults(const Defaults& defaults) {
    _mainMenuDefaultInitial = defaults.MainMenu;
    _ingameMenuDefaultInitial = defaults.IngameMenu;
    _trainingIngameMenuDefaultInitial = defaults.TrainingIngameMenu;
    _joystickCalibrationDefaultInitial = defaults.JoystickCalibration;
    _viewRadioOrJoystickDefaultInitial = defaults.RadioOrJoystick;
    _settingsDefaultInitial = defaults.Settings;
    // The strip is stored twice: SettingsDown later overwrites _settingsDefaultInitial with the
    // row the footer was reached from, while _settingsTabs stays as the fallback for
    // SettingsReturnNode.
    _settingsTabs = defaults.Settings;
    _generalSettingsDefaultInitial = defaults.GeneralSettings;
    _droneSettingsDefaultInitial = defaults.DroneSettings;
    _videoSettingsDefaultInitial = defaults.VideoSettings;
    _ratesSettingsDefaultInitial = defaults.RatesSettings;
}

void UINavigationController::SetSettingsFooter(NimbrelButton* resetToFactory, NimbrelButton* apply,
                                               NimbrelButton* revert) {
    HookFooter(false);
    _resetToFactoryButton = resetToFactory;
    _applySettingsButton = apply;
    _revertSettingsButton = revert;
    // While disabled, the new buttons are only stored; OnEnable hooks them through Subscribe.
    if (IsActiveAndEnabled()) HookFooter(true);
}

void UINavigationController::HookFooter(bool hook) {
    // The setter unhooks the old buttons before it takes new ones, so the buttons held are the ones hooked.
    for (NimbrelButton* b :
         {_resetToFactoryButton.Get(), _applySettingsButton.Get(), _revertSettingsButton.Get()})
        if (b) b->OnClick.Hook(this, &Nav::OnFooterButtonAction, hook);
}

void UINavigationController::SetScrollbars(Scrollbar* mapRectangles, Scrollbar* trackButtons,
                                           Scrollbar* videoSettings, Scrollbar* rateSettings) {
    _mapRectangleScrollbar = mapRectangles;
    _trackButtonScrollbar = trackButtons;
    _videoSettingsScrollbar = videoSettings;
    _rateSettingsScrollbar = rateSettings;
}

void UINavigationController::OnEnable() {
    Subscribe(true);
}

// Letting go of the node first also removes the hover-end listener, which is not part of the
// wiring table. _defaultInitial is kept.
void UINavigationController::OnDisable() {
    SetCurrent(nullptr);
    Subscribe(false);
}

void UINavigationController::Subscribe(bool subscribe) {
    static constexpr EventWiring<Nav> WIRING[] = {
        Wire<&NimbrelNavigationElement::OnNavigationElementHovered, &Nav::OnNavigationElementHovered>,
        Wire<&MenuUIManager::OnTransitionInDone, &Nav::OnTransitionInDone>,
        Wire<&MessageWindowManager::OnMessageWindowShown, &Nav::OnMessageWindowShown>,
        Wire<&MessageWindowManager::OnMessageWindowClosed, &Nav::OnMessageWindowClosed>,
        Wire<&ChooseMapButtonController::OnMapNavElementsInstantiated, &Nav::UpdateChooseSceneDefaultInitial>,
        Wire<&ChooseTrackButtonListener::OnTrackNavElementsInstantiated,
             &Nav::UpdateChooseTrackDefaultInitial>,
        Wire<&JoystickManager::OnJoystickCalibrationStarted, &Nav::OnJoystickCalibrationStarted>,
        Wire<&JoystickManager::OnJoystickCalibrationCompleted, &Nav::OnJoystickCalibrationCompleted>,
        Wire<&JoystickManager::OnJoystickCalibrationCanceled, &Nav::OnJoystickCalibrationCanceled>,
    };
    WireAll(WIRING, this, subscribe);
    // The footer buttons are hooked one by one because their OnClick belongs to the single button,
    // unlike the events in the table.
    HookFooter(subscribe);
}

// The full test for a node that may take the focus: it exists, its object is active in the
// hierarchy, and it has an enabled widget. After a true result WidgetOf(node) can be used without
// a check.
bool UINavigationController::IsShown(NimbrelNavigationElement* node) {
    NimbrelUIBase* widget = WidgetOf(node);
    return node && node->GetGameObject()->ActiveInHierarchy() && widget && widget->IsActiveAndEnabled();
}

// Has to be called before SetCurrent, which changes _current and clears _hoverShown, the two
// values the guard below reads.
void UINavigationController::EndHover(NimbrelNavigationElement* node) {
    // A look the pointer already ended is not ended twice.
    if (node == _current.Get() && !_hoverShown) return;
    if (NimbrelUIBase* widget = WidgetOf(node)) widget->HoverEnd();
}

// Changes the focus without touching any hover look; callers end the old look and begin the new
// one. The listened widget is held in _hoverEndSource, so the listener is taken off the very
// widget it was added to. Setting the same node again leaves one listener, as the old one is
// removed first.
void UINavigationController::SetCurrent(NimbrelNavigationElement* node) {
    if (NimbrelUIBase* old = _hoverEndSource.Get()) old->OnHoverEnd.RemoveAll(this);
    _current = node;
    // Only OnNavigationElementHovered turns this on again, so it stays false until the new node is
    // reported as hovered.
    _hoverShown = false;
    NimbrelUIBase* widget = WidgetOf(node);
    _hoverEndSource = widget;
    if (widget) widget->OnHoverEnd.Add(this, [this](NimbrelUIBase*) { _hoverShown = false; });
}

void UINavigationController::ClearFocus() {
    EndHover(_current.Get());
    SetCurrent(nullptr);
    _defaultInitial = nullptr;
}

void UINavigationController::UpdateDefaultInitial(NimbrelNavigationElement* node) {
    EndHover(_current.Get());
    // The default is stored even if the node is hidden. The focus is then none, and Update ignores
    // the keys until something is focused again.
    _defaultInitial = node;
    SetCurrent(IsShown(node) ? node : nullptr);
    if (NimbrelUIBase* widget = WidgetOf(_current.Get())) widget->HoverBegin();
}

// Takes the node as focused without calling HoverBegin, since the event reports a hover that has
// already begun. For the node already focused, only the flag is renewed.
void UINavigationController::OnNavigationElementHovered(NimbrelNavigationElement* node) {
    if (node != _current.Get()) {
        EndHover(_current.Get());
        SetCurrent(node);
    }
    _hoverShown = true;
}

void UINavigationController::OnTransitionInDone(MenuUIState newState) {
    MenuUIManager* menu = MenuUIManager::Instance();
    // Coming from the main menu, the node still focused becomes the main menu's new default, so
    // going back there focuses the entry that was left. This must happen before
    // UpdateDefaultInitial below replaces _current.
    if (menu && menu->PreviousMenuUIState() == MenuUIState::MAIN_MENU_SCREEN && _current)
        _mainMenuDefaultInitial = _current;
    NimbrelNavigationElement* target = nullptr;
    switch (newState) {
        case MenuUIState::MAIN_MENU_SCREEN:
            target = _mainMenuDefaultInitial.Get();
            break;
        case MenuUIState::SETTING_MENU_SCREEN:
            target = SettingsReturnNode();
            break;
        case MenuUIState::CHOOSE_SCENE_SCREEN:
            target = _chooseSceneDefaultInitial.Get();
            break;
        case MenuUIState::CHOOSE_TRACK_SCREEN:
            target = _chooseTrackDefaultInitial.Get();
            break;
        case MenuUIState::JOYSTICK_CALIBRATION_SCREEN:
            target = _joystickCalibrationDefaultInitial.Get();
            break;
        case MenuUIState::IN_GAME_MENU_SCREEN:
            target = _ingameMenuDefaultInitial.Get();
            break;
        case MenuUIState::TRAINING_IN_GAME_MENU_SCREEN:
            target = _trainingIngameMenuDefaultInitial.Get();
            break;
        // A screen without a default also drops _defaultInitial, so no node of an earlier screen
        // can get the focus back from there.
        default:
            ClearFocus();
            return;
    }
    UpdateDefaultInitial(target);
}

void UINavigationController::OnMessageWindowShown() {
    // Parks the focus for OnMessageWindowClosed. UpdateDefaultInitial is not used in this method
    // because it would overwrite the parked node with the window's button.
    _defaultInitial = _current;
    MessageWindowManager* windows = MessageWindowManager::Instance();
    MessageWindow* window = windows ? windows->DefaultMessageWindow() : nullptr;
    if (window) {
        NimbrelNavigationElement* target = NimbrelNavigationElement::Of(window->FirstNButton());
        // The second button is tried only when the first is not shown. If neither is, the focus
        // stays where it was and the old node's look is begun again below.
        if (!IsShown(target)) target = NimbrelNavigationElement::Of(window->FirstSButton());
        if (IsShown(target)) {
            EndHover(_current.Get());
            SetCurrent(target);
        }
    }
    if (NimbrelUIBase* widget = WidgetOf(_current.Get())) widget->HoverBegin();
}

// A parked node that was hidden while the window was open is not focused; the focus is then none.
void UINavigationController::OnMessageWindowClosed() {
    EndHover(_current.Get());
    SetCurrent(IsShown(_defaultInitial.Get()) ? _defaultInitial.Get() : nullptr);
    if (NimbrelUIBase* widget = WidgetOf(_current.Get())) widget->HoverBegin();
}

// Only stores the values: OnTransitionInDone focuses the node when the screen has come in, and
// Scroll derives its step from the count.
void UINavigationController::UpdateChooseSceneDefaultInitial(NimbrelNavigationElement* firstMapRectangle,
                                                             int mapRectangleCount) {
    _chooseSceneDefaultInitial = firstMapRectangle;
    _mapRectangleCount = mapRectangleCount;
}

void UINavigationController::UpdateChooseTrackDefaultInitial(NimbrelNavigationElement* firstTrackButton) {
    _chooseTrackDefaultInitial = firstTrackButton;
}

void UINavigationController::OnJoystickCalibrationStarted() {
    UpdateDefaultInitial(_viewRadioOrJoystickDefaultInitial.Get());
}

void UINavigationController::OnJoystickCalibrationCompleted() {
    UpdateDefaultInitial(_joystickCalibrationDefaultInitial.Get());
}

void UINavigationController::OnJoystickCalibrationCanceled() {
    MenuUIManager* menu = MenuUIManager::Instance();
    // Leaving the screen cancels too; the next screen's default follows by itself then.
    if (!menu || menu->CurrentMenuUIState() != MenuUIState::JOYSTICK_CALIBRATION_SCREEN) return;
    if (MessageWindowOpen()) {
        // The window keeps the focus; closing it gives the focus to the screen's default.
        _defaultInitial = _joystickCalibrationDefaultInitial;
        return;
    }
    UpdateDefaultInitial(_joystickCalibrationDefaultInitial.Get());
}

void UINavigationController::OnFooterButtonAction(NimbrelUIBase* button) {
    if (button) {
        // UpdateDefaultInitial ends the look of the focused node only, so a button clicked without
        // having the focus must have its own look ended here.
        if (WidgetOf(_current.Get()) == button)
            EndHover(_current.Get());
        else
            button->HoverEnd();
    }
    UpdateDefaultInitial(SettingsReturnNode());
}

bool UINavigationController::IsFooter(NimbrelNavigationElement* node) const {
    if (!node) return false;
    for (NimbrelButton* b :
         {_resetToFactoryButton.Get(), _applySettingsButton.Get(), _revertSettingsButton.Get()})
        if (NimbrelNavigationElement::Of(b) == node) return true;
    return false;
}

NimbrelNavigationElement* UINavigationController::SettingsReturnNode() const {
    // The row the footer was reached from may sit on a page the pointer has switched away from since.
    NimbrelNavigationElement* node = _settingsDefaultInitial.Get();
    return IsShown(node) ? node : _settingsTabs.Get();
}

void UINavigationController::Update() {
    if (!_current) return;
    // One key at most is handled per frame, in the order Return, Up, Left, Down, Right.
    if (Input::GetKeyDown(_inputReturn)) {
        // A node hidden since it was focused is not pressed.
        if (IsShown(_current.Get())) WidgetOf(_current.Get())->Click();
    } else if (Input::GetKeyDown(_inputUp)) {
        if (OnSettingsScreen())
            SettingsUp();
        else
            SelectUp();
    } else if (Input::GetKeyDown(_inputLeft)) {
        if (!StepValue(Direction::LEFT)) SelectLeft();
    } else if (Input::GetKeyDown(_inputDown)) {
        if (OnSettingsScreen())
            SettingsDown();
        else
            SelectDown();
    } else if (Input::GetKeyDown(_inputRight)) {
        if (!StepValue(Direction::RIGHT)) SelectRight();
    }
}

bool UINavigationController::StepValue(Direction direction) {
    NimbrelNavigationElement* current = _current.Get();
    if (!current) return false;
    GameObject* go = current->GetGameObject();
    const bool left = direction == Direction::LEFT;
    // A row hidden since it was focused is not changed, and the focus does not move off it either.
    if (!IsShown(current))
        return go->GetComponent<NimbrelToggleElement>() || go->GetComponent<NimbrelSliderElement>() ||
               go->GetComponent<NimbrelRateElement>() || go->GetComponent<NimbrelToggleLayoutGroup>();
    // The first component found takes the step and the rest are not asked. False means that the
    // node holds no value, and Update then moves the focus instead.
    return Step<NimbrelToggleElement>(go, left) || Step<NimbrelSliderElement>(go, left) ||
           Step<NimbrelRateElement>(go, left) || Step<NimbrelToggleLayoutGroup>(go, left);
}

// Only a footer button has a special way up; rows, tabs and the buttons of an open window follow
// their links.
void UINavigationController::SettingsUp() {
    NimbrelNavigationElement* current = _current.Get();
    if (!IsFooter(current) || MessageWindowOpen()) {
        SelectUp();
        return;
    }
    UpdateDefaultInitial(SettingsReturnNode());
}

void UINavigationController::SettingsDown() {
    NimbrelNavigationElement* current = _current.Get();
    if (!current || MessageWindowOpen()) {
        SelectDown();
        return;
    }
    if (auto* tabs = current->GetComponent<NimbrelToggleLayoutGroup>()) {
        // The order must match the tab indices: index 2, for example, enters the video page. An
        // index outside 0..3 is refused before the array is read, and a page whose first row is
        // hidden leaves the focus on the strip.
        NimbrelNavigationElement* rows[] = {
            _generalSettingsDefaultInitial.Get(), _droneSettingsDefaultInitial.Get(),
            _videoSettingsDefaultInitial.Get(), _ratesSettingsDefaultInitial.Get()};
        const int tab = tabs->CurrentSelectIterator();
        if (tab < 0 || tab > 3) return;
        if (IsShown(rows[tab])) UpdateDefaultInitial(rows[tab]);
        return;
    }
    // A link to a hidden row counts as none, as for any move: the footer is then the way down.
    if (IsShown(current->Down.Get())) {
        SelectDown();
        return;
    }
    // The footer is the bottom: from one of its buttons there is nowhere further down, and remembering a
    // footer button as the way back would leave Up with no way back to the rows.
    if (IsFooter(current)) return;
    NimbrelNavigationElement* footer = NimbrelNavigationElement::Of(_resetToFactoryButton.Get());
    // Apply stands in when the reset button is not shown. With neither shown, the focus stays on
    // the row and no way back is stored.
    if (!IsShown(footer)) footer = NimbrelNavigationElement::Of(_applySettingsButton.Get());
    if (!IsShown(footer)) return;
    // Kept apart from _defaultInitial, which the next call sets to the footer button. It outlasts
    // the visit to the footer: opening the settings screen again focuses this row too, if it is
    // shown.
    _settingsDefaultInitial = current;
    UpdateDefaultInitial(footer);
}

void UINavigationController::SelectUp() {
    Move(Direction::UP);
}
void UINavigationController::SelectDown() {
    Move(Direction::DOWN);
}
void UINavigationController::SelectLeft() {
    Move(Direction::LEFT);
}
void UINavigationController::SelectRight() {
    Move(Direction::RIGHT);
}

// Follows one link of the focused node and leaves _defaultInitial as it is. A missing or hidden
// target changes nothing, so the focus stays at the edge.
void UINavigationController::Move(Direction direction) {
    NimbrelNavigationElement* current = _current.Get();
    // Update returns early without a focus, so this branch serves direct calls of the Select
    // methods: the first one focuses the default instead of moving.
    if (!current) {
        UpdateDefaultInitial(_defaultInitial.Get());
        return;
    }
    NimbrelNavigationElement* next = nullptr;
    switch (direction) {
        case Direction::UP:
            next = current->Up.Get();
            break;
        case Direction::DOWN:
            next = current->Down.Get();
            break;
        case Direction::LEFT:
            next = current->Left.Get();
            break;
        case Direction::RIGHT:
            next = current->Right.Get();
            break;
    }
    // A link to a hidden node counts as none.
    if (!IsShown(next)) return;
    EndHover(current);
    SetCurrent(next);
    WidgetOf(next)->HoverBegin();
    Scroll(direction, next);
}

// Called from Move only, so a focus set by a hover or a screen's default does not scroll. The tag
// of the newly focused node picks the list. Track buttons are scrolled by their real position, the
// other lists by a step per move.
void UINavigationController::Scroll(Direction direction, NimbrelNavigationElement* node) {
    const GameObject* go = node->GetGameObject();
    const float sign = direction == Direction::UP || direction == Direction::RIGHT ? 1.0f : -1.0f;
    if (direction == Direction::UP || direction == Direction::DOWN) {
        if (go->CompareTag(TRACK_BUTTON_TAG))
            ScrollIntoView(_trackButtonScrollbar.Get(), go);
        else if (go->CompareTag(VIDEO_SETTINGS_TAG))
            AddToScrollbar(_videoSettingsScrollbar.Get(), sign * VIDEO_SETTINGS_SCROLL_STEP);
        else if (go->CompareTag(RATE_SETTINGS_TAG))
            AddToScrollbar(_rateSettingsScrollbar.Get(), sign * RATE_SETTINGS_SCROLL_STEP);
    } else if (go->CompareTag(MAP_RECTANGLE_TAG) && _mapRectangleCount > 1) {
        // One tile has nowhere to scroll to, and its step would divide by zero.
        AddToScrollbar(_mapRectangleScrollbar.Get(), sign / static_cast<float>(_mapRectangleCount - 1));
    }
}

}  // namespace nimbrel
