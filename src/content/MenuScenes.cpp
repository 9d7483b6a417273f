/*
 * Builds the object trees of the splash, backdrop and menu scenes and wires their components
 * together. The splash scene sets up the menu, scene-loading and audio managers; the menu scene
 * adds settings, input and training, then one rectangle per menu state. Each screen travels as a
 * MenuStateToCanvas entry: it is created hidden, filled by its builder, searched for its keyboard
 * nodes and at last given to the canvas change listener. Templates are passed around by name, so
 * they have to be registered before something instantiates them.
 */
#include "content/MenuScenes.h"

#include "content/AudioAssets.h"
#include "content/Content.h"
#include "content/ContentNames.h"
#include "content/IngameScreenContent.h"
#include "content/MenuParticles.h"
#include "content/MenuScreens.h"
#include "content/OverlayContent.h"
#include "content/RaceContent.h"
#include "content/SettingsScreen.h"
#include "content/SplashScreen.h"
#include "content/TouchControlsContent.h"
#include "content/TrainingContent.h"
#include "content/TrainingPanelContent.h"
#include "content/WidgetContent.h"
#include "controls/InputManager.h"
#include "controls/JoystickCalibrationView.h"
#include "controls/JoystickManager.h"
#include "controls/LeftJoystick.h"
#include "controls/RightJoystick.h"
#include "core/AudioComponent.h"
#include "core/AudioManager.h"
#include "core/Maps.h"
#include "core/MenuUIManager.h"
#include "core/SceneLoadManager.h"
#include "core/SettingsManager.h"
#include "drone/RatesManager.h"
#include "drone/SpawnDroneManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/ControllerService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "screens/CanvasBackground.h"
#include "screens/CanvasChangeListener.h"
#include "screens/CanvasPlatformSwitcher.h"
#include "screens/TooltipManager.h"
#include "screens/UINavigationController.h"
#include "widgets/NimbrelButton.h"
#include "widgets/NimbrelNavigationElement.h"

namespace nimbrel {
namespace {
// Canvases draw in ascending sort order: the backdrop under the screens, the splash over everything.
constexpr int BACKGROUND_SORT_ORDER = -10;
constexpr int SCREENS_SORT_ORDER = 0;
constexpr int SPLASH_SORT_ORDER = 20;
constexpr int UI_SOUND_POOL_SIZE = 4;
constexpr float PARTICLES_WIDTH = 2400;
constexpr const char* GO_BACK_SOUND = "go_back.wav";

// Makes a canvas without a parent. The scaler is left at its defaults, so the splash, backdrop and
// menu canvases all scale alike.
GameObject* CreateCanvas(const std::string& name, int sortOrder) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name);
    go->AddComponent<Canvas>()->SetSortOrder(sortOrder);
    go->AddComponent<CanvasScaler>();
    return go;
}

// The object is created with a RectTransform in place of a plain transform, which the cast in the
// next step relies on. It then follows its parent's size.
GameObject* CreateStretched(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    go->GetTransformAs<RectTransform>()->StretchToParent();
    return go;
}

// A flat colour fill that is no raycast target, so it can cover a whole screen without taking
// pointer hits meant for something else.
Image* AddPanel(GameObject* go, Color color) {
    Image* image = go->AddComponent<Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

// A menu screen: its own rectangle and group. Screens wait invisible and closed to input until their fade-in,
// because a fade-in leaves them as they are for its first frame.
MenuStateToCanvas CreateScreen(Transform* layout, MenuUIState state, bool visible) {
    GameObject* go = CreateStretched(std::string(MenuUIStateName(state)), layout);
    auto* group = go->AddComponent<CanvasGroup>();
    // The flag drives all three group values together, because a transparent group would otherwise
    // still take clicks. The splash passes true; the menu scene's screens pass false.
    group->SetAlpha(visible ? 1.0f : 0.0f);
    group->SetInteractable(visible);
    group->SetBlocksRaycasts(visible);
    return {go->GetTransformAs<RectTransform>(), group, state};
}

// Fills one screen by its state; `promo` matters to the main menu alone. The flight display is not
// built here but in BuildMenuScene, where its touch sticks can be handed to the joystick manager.
void BuildScreenContent(MenuUIState state, RectTransform* screen, const PromoSource& promo) {
    switch (state) {
        case MenuUIState::MAIN_MENU_SCREEN:
            MenuScreens::BuildMainMenu(screen, promo);
            break;
        case MenuUIState::IN_GAME_MENU_SCREEN:
            MenuScreens::BuildPauseMenu(screen);
            break;
        case MenuUIState::LOADING_SCENE_SCREEN:
            MenuScreens::BuildLoadingScreen(screen);
            break;
        case MenuUIState::CHOOSE_SCENE_SCREEN:
            MenuScreens::BuildMapScreen(screen);
            break;
        case MenuUIState::CHOOSE_TRACK_SCREEN:
            MenuScreens::BuildTrackScreen(screen);
            break;
        case MenuUIState::TRAINING_IN_GAME_MENU_SCREEN:
            TrainingPanelContent::Build(screen);
            break;
        case MenuUIState::SETTING_MENU_SCREEN:
            // The screens are built for the phone layout, the one the platform switcher keeps.
            BuildSettingsScreen(screen, SettingRows::Variant::TOUCH);
            break;
        case MenuUIState::JOYSTICK_CALIBRATION_SCREEN:
            MenuScreens::BuildCalibrationScreen(screen);
            break;
        // The flight display, the unloading screen and the restart screen end up here and get no
        // content from this function.
        default:
            break;
    }
}

// The keyboard focus with each screen's default node and the scrollbars that follow it.
void CreateNavigation(const std::vector<MenuStateToCanvas>& screens) {
    // Searches below the screen that belongs to the state and gives null when the list has no such
    // entry. The paths are made of object names set by the screens' builders, so renaming an
    // object there means changing its path here.
    auto find = [&](MenuUIState state, const char* path) -> Transform* {
        for (const MenuStateToCanvas& entry : screens)
            if (entry.MenuUIState == state) return entry.RectTransform->Find(path);
        return nullptr;
    };
    auto node = [&](MenuUIState state, const char* path) {
        return NimbrelNavigationElement::Of(find(state, path));
    };
    // The nodes are looked up in finished screens, so this has to run after their content is
    // built. "Quick Fly Button", for example, is the first name in the main menu's button column.
    UINavigationController::Defaults defaults;
    defaults.MainMenu = node(MenuUIState::MAIN_MENU_SCREEN, "Quick Fly Button");
    defaults.IngameMenu = node(MenuUIState::IN_GAME_MENU_SCREEN, "Resume Button");
    defaults.TrainingIngameMenu = node(MenuUIState::TRAINING_IN_GAME_MENU_SCREEN, "Lesson Panel/Proceed");
    defaults.JoystickCalibration =
        node(MenuUIState::JOYSTICK_CALIBRATION_SCREEN, "Input View/Start Calibration Button");
    defaults.RadioOrJoystick = node(MenuUIState::JOYSTICK_CALIBRATION_SCREEN,
                                    "Calibration Process/Type Pick/FPV Radio Transmitter Button");
    constexpr MenuUIState SETTINGS = MenuUIState::SETTING_MENU_SCREEN;
    // Settings needs several nodes: the tabs themselves and one inside each of the General, Drone,
    // Video and Rates pages.
    defaults.Settings = node(SETTINGS, "Tabs");
    defaults.GeneralSettings = node(SETTINGS, "General Page/Column/Camera Noise");
    defaults.DroneSettings = node(SETTINGS, "Drone Page/Column/Flight Mode");
    defaults.VideoSettings = node(SETTINGS, "Video Page/Left Column/Resolution");
    defaults.RatesSettings = node(SETTINGS, "Rates Page/Profile/Rate Profile");
    // Checks the lookup before asking for the component, so a path that is not found gives a null
    // button.
    auto button = [&](MenuUIState state, const char* path) -> NimbrelButton* {
        Transform* t = find(state, path);
        return t ? t->GetComponent<NimbrelButton>() : nullptr;
    };
    // The bars are taken from the ScrollRects the screens already own. A screen without its list,
    // or a list without a ScrollRect, leaves the pointer null.
    Scrollbar* trackBar = nullptr;
    if (Transform* list = find(MenuUIState::CHOOSE_TRACK_SCREEN, "Track List"))
        if (auto* scroll = list->GetComponent<ScrollRect>()) trackBar = scroll->VerticalScrollbar();
    auto* navigation = GameObject::Create("UINavigationController")->AddComponent<UINavigationController>();
    navigation->SetDefaults(defaults);
    navigation->SetSettingsFooter(button(SETTINGS, "Revert To Factory Button"),
                                  button(SETTINGS, "Apply Settings Button"),
                                  button(SETTINGS, "Revert Settings Button"));
    Scrollbar* mapBar = nullptr;
    if (Transform* row = find(MenuUIState::CHOOSE_SCENE_SCREEN, "Map Rectangles"))
        if (auto* scroll = row->GetComponent<ScrollRect>()) mapBar = scroll->HorizontalScrollbar();
    // The map row scrolls sideways and the track list up and down, hence one horizontal and one
    // vertical bar. The last two places get no bar.
    navigation->SetScrollbars(mapBar, trackBar, nullptr, nullptr);
}

}  // namespace

void RegisterMenuTemplates() {
    // Play on awake is off, so an instance stays silent until something plays a clip on it.
    Templates::Register(TemplateNames::UI_AUDIO_SOURCE, [](GameObject& root) {
        root.AddComponent<AudioSource>()->SetPlayOnAwake(false);
        root.AddComponent<AudioComponent>();
    });
    MenuScreens::RegisterTemplates();
}

// The managers are created before the canvas, and the splash content comes after the message
// window rig, so a warning raised during start-up has a window to appear in.
void BuildSplashScene(Scene&, const SimDataServer& data) {
    auto* menu = GameObject::Create("MenuUIManager")->AddComponent<MenuUIManager>();
    menu->SetAudioClipGoBack(AudioAssets::Clip(GO_BACK_SOUND));

    // The catalogue loads its pictures on first use in the process. The map screen later asks for
    // it again and gets a copy that shares the same sprites.
    GameObject::Create("SceneLoadManager")->AddComponent<SceneLoadManager>()->SetMaps(CreateMapCatalogue());

    GameObject* audioObject = GameObject::Create("AudioManager");
    audioObject->AddComponent<AudioListener>();
    auto* audio = audioObject->AddComponent<AudioManager>();
    // The manager receives the template's name and not an object, so RegisterMenuTemplates has to
    // have run before the sound pools are filled.
    audio->SetSoundSourceTemplate(TemplateNames::UI_AUDIO_SOURCE);
    audio->SetAmountOfPools(UI_SOUND_POOL_SIZE);
    audio->SetAudioGroups(AudioAssets::UIGroup(), AudioAssets::MusicGroup(), AudioAssets::DroneMotorsGroup());

    // Windows open over the splash too (the start-up's failure warning), so their service starts here.
    WidgetContent::CreateMessageWindowRig();
    WidgetContent::CreateApplicationManagers();

    // The splash screen is the state the machine starts in, so it starts shown; the menu scene's listener
    // cannot reach it, so it has its own.
    GameObject* canvas = CreateCanvas("Splash Canvas", SPLASH_SORT_ORDER);
    MenuStateToCanvas splash = CreateScreen(canvas->GetTransform(), MenuUIState::START_SPLASH_SCREEN, true);
    // Fully opaque, unlike the 0.35 alpha panels of the menu screens: the canvases with a lower
    // sort order do not show through the splash.
    AddPanel(splash.RectTransform->GetGameObject(), {0.05f, 0.07f, 0.10f, 1.0f});
    BuildSplashScreen(splash.RectTransform.Get(), data);
    canvas->AddComponent<CanvasChangeListener>()->SetMenuStates({splash});
}

// Nests two groups. The outer one holds the panel and everything on it, the inner one just the
// particles and the band, so these can fade out while the plain backdrop stays.
void BuildBackgroundScene(Scene&) {
    GameObject* canvas = CreateCanvas("Background Canvas", BACKGROUND_SORT_ORDER);
    GameObject* backdrop = CreateStretched("Backdrop", canvas->GetTransform());
    backdrop->AddComponent<CanvasGroup>();
    AddPanel(backdrop, {0.08f, 0.11f, 0.17f, 1.0f});
    GameObject* elements = CreateStretched("Elements", backdrop->GetTransform());
    auto* elementsGroup = elements->AddComponent<CanvasGroup>();
    // The particles' picture keeps the shape of their field, centred; the dots fade out before its edges.
    GameObject* particles = GameObject::CreateWith<RectTransform>("Particles", elements->GetTransform());
    // Height follows from the field's 22 by 10 shape: 2400 * 10 / 22 is about 1091. Another ratio
    // would stretch the dots, since the camera's picture is 440 by 200, which is 2.2 to 1 as well.
    particles->GetTransformAs<RectTransform>()->SetSizeDelta(
        {PARTICLES_WIDTH, PARTICLES_WIDTH * MenuParticles::FIELD_HEIGHT / MenuParticles::FIELD_WIDTH});
    // The particles get the inner group as well, because their camera rests while that group is
    // faded out.
    MenuParticles::Build(particles->GetTransformAs<RectTransform>(), elementsGroup);
    // A thin strip along the bottom edge: lower up it would run through the screens' buttons and panels.
    GameObject* band = GameObject::CreateWith<RectTransform>("Band", elements->GetTransform());
    auto* bandRect = band->GetTransformAs<RectTransform>();
    // The anchors span the full width and the lowest 3.5 percent of the height. With a size delta
    // of zero the strip matches them exactly at any canvas size.
    bandRect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.035f});
    bandRect->SetSizeDelta({0, 0});
    AddPanel(band, {0.14f, 0.22f, 0.34f, 1.0f});
    backdrop->AddComponent<CanvasBackground>()->SetCanvasGroupElements(elementsGroup);
}

void BuildMenuScene(Scene&, const PromoSource& promo) {
    // The store starts here, after the data check, so it reads the presets of the current data.
    GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
    GameObject::Create("SpawnDroneManager")
        ->AddComponent<SpawnDroneManager>()
        ->SetDroneTemplate(TemplateNames::DRONE);
    // The race controllers and a track's gates outlive the map scene they are flown in.
    RaceContent::CreateTrackManager();
    // The controller service comes inactive; the input manager switches it on when it starts.
    GameObject* input = GameObject::Create("InputManager");
    // The service is a child of the input manager's object, so the two stay together in the
    // hierarchy.
    GameObject* service = GameObject::Create("InputDeviceManager", input->GetTransform());
    // Switched off before the component is added, so ControllerService joins an object that is
    // already inactive. With the two steps swapped it would start out on an active one.
    service->SetActive(false);
    service->AddComponent<ControllerService>();
    input->AddComponent<InputManager>()->SetInputDeviceManager(service);
    // Kept in a variable because the on-screen sticks it needs are not built until the loop
    // reaches the flight display.
    auto* joystick = GameObject::Create("JoystickManager")->AddComponent<JoystickManager>();
    joystick->SetTermPrecalibrated("User Display Notification/Precalibrated");
    GameObject::Create("RatesManager")->AddComponent<RatesManager>();
    GameObject::Create("TooltipManager")->AddComponent<TooltipManager>();
    BuildRateGraphRig();
    TrainingContent::AddTrainingManager();

    GameObject* canvas = CreateCanvas("Screens", SCREENS_SORT_ORDER);
    // Nothing is placed under the PC layout here. The loop below puts its screens under the mobile
    // one, and the platform switcher receives both.
    GameObject* pc = CreateStretched("Canvas PC", canvas->GetTransform());
    GameObject* mobile = CreateStretched("Canvas Mobile", canvas->GetTransform());
    // The order here is also the order of the screens under the mobile layout. The splash state is
    // left out because its screen and listener belong to the splash scene.
    const MenuUIState screens[] = {
        MenuUIState::MAIN_MENU_SCREEN,
        MenuUIState::SETTING_MENU_SCREEN,
        MenuUIState::CHOOSE_SCENE_SCREEN,
        MenuUIState::CHOOSE_TRACK_SCREEN,
        MenuUIState::JOYSTICK_CALIBRATION_SCREEN,
        MenuUIState::LOADING_SCENE_SCREEN,
        MenuUIState::IN_GAME_MENU_SCREEN,
        MenuUIState::IN_GAME_SCREEN,
        MenuUIState::UNLOADING_SCENE_SCREEN,
        MenuUIState::TRAINING_IN_GAME_MENU_SCREEN,
        MenuUIState::RESTART_SCENE_SCREEN,
    };
    std::vector<MenuStateToCanvas> entries;
    for (MenuUIState state : screens) {
        // Created hidden; the canvas change listener gets the entry at the end and with it the
        // group to fade.
        MenuStateToCanvas entry = CreateScreen(mobile->GetTransform(), state, false);
        // The flight display shows the live picture; every other screen sits on a panel.
        if (state != MenuUIState::IN_GAME_SCREEN)
            AddPanel(entry.RectTransform->GetGameObject(), {0, 0, 0, 0.35f});
        BuildScreenContent(state, entry.RectTransform.Get(), promo);
        if (state == MenuUIState::IN_GAME_SCREEN) {
            // The display, the touch controls and the two overlays become children of the same
            // screen in this order, so later ones lie over earlier ones.
            IngameScreenContent::Build(entry.RectTransform.Get());
            TouchControlsContent::FlightControls touch =
                TouchControlsContent::BuildFlightControls(entry.RectTransform.Get());
            // Hands over the holder together with both sticks. This has to wait for
            // BuildFlightControls, which creates them.
            joystick->SetOnScreenSticks(touch.Holder, touch.Left, touch.Right);
            OverlayContent::BuildFlightOverlay(entry.RectTransform.Get(), false);
            OverlayContent::BuildLapTimerOverlay(entry.RectTransform.Get());
        }
        entries.push_back(entry);
    }
    // Has to come before the entries are moved into the listener: after the move the list would
    // hold no screens to search.
    CreateNavigation(entries);
    mobile->AddComponent<CanvasChangeListener>()->SetMenuStates(std::move(entries));
    // Added last, when both layouts exist and the mobile one has its screens.
    canvas->AddComponent<CanvasPlatformSwitcher>()->SetLayouts(pc, mobile);
}

}  // namespace nimbrel
