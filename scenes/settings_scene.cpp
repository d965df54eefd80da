// The settings screen (build index 1): sound, music, vibration and ghost switches, the two volumes,
// the player name and the free-play difficulty. Leaving by the back button saves; the switches,
// volumes and name otherwise reach the file with the next save (app pause or quit).

#include <string>

#include "data/save_system.h"
#include "localization/localized_text.h"
#include "menus/back_buttont.h"
#include "menus/diff.h"
#include "menus/menu_scene_manager.h"
#include "menus/name_field.h"
#include "menus/settings_canvas.h"
#include "engine/engine.h"
#include "riding/pad_setting.h"
#include "run/ghost_setting.h"
#include "scenes/scene_services.h"
#include "scenes/scenes.h"
#include "scenes/ui_builder.h"

namespace bp {

namespace {

using namespace build;

constexpr int kMainMenuScene = 0;

const Color kDim = Color::Rgb(0xAEB9E6);       // captions
const Color kFieldInk = Color::Rgb(0x1B2440);  // text on the white name field

LocalizedText& Caption(Engine& e, GameObject& parent, const std::string& name, float size,
                       const Anchor& a, Vec2 pos, Vec2 box, TextAlign align = TextAlign::Left) {
    Text& t = MakeText(e, parent, name, "", size, a, pos, box, align);
    return t.gameObject().AddComponent<LocalizedText>();
}

Text& TextOf(LocalizedText& l) { return *l.gameObject().GetComponent<Text>(); }

Toggle& MakeToggle(Engine& e, GameObject& parent, const std::string& name, Vec2 pos) {
    GameObject& o = MakeImage(e, parent, name, "ui/toggle_on.svg", kRight, pos, {170, 85});
    auto& t = o.AddComponent<Toggle>();
    t.onSprite = "ui/toggle_on.svg";
    t.offSprite = "ui/toggle_off.svg";
    return t;
}

// A 0..10 slider in whole steps, with a notch at every step (the notches also give scripts a
// place to press: "<name>Tick<n>").
Slider& MakeSlider(Engine& e, GameObject& parent, const std::string& name, Vec2 pos, float width) {
    GameObject& track = MakeImage(e, parent, name, "ui/slider_track.svg", kRight, pos, {width, 44});
    auto& s = track.AddComponent<Slider>();
    s.minValue = 0;
    s.maxValue = 10;
    s.wholeNumbers = true;
    GameObject& fill =
        MakeImage(e, track, name + "Fill", "ui/slider_fill.svg", kStretch, {0, 0}, {0, 0});
    fill.GetComponent<Image>()->raycastTarget = false;
    s.fillRect = fill.GetComponent<UiRect>();
    for (int i = 0; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10;
        GameObject& tick = UiObject(e, track, name + "Tick" + std::to_string(i),
                                    {{t, 0.5f}, {t, 0.5f}, {0.5f, 0.5f}}, {0, 0}, {4, 14});
        auto& img = tick.AddComponent<Image>();
        img.color = {1, 1, 1, i == 0 || i == 10 ? 0.0f : 0.35f};
        img.raycastTarget = false;
    }
    GameObject& knob =
        MakeImage(e, track, name + "Knob", "ui/slider_knob.svg", kCenter, {0, 0}, {76, 76});
    knob.GetComponent<Image>()->raycastTarget = false;
    s.handleRect = knob.GetComponent<UiRect>();
    return s;
}

// A round button with a sign on it (the difficulty steps).
Button& SignButton(Engine& e, GameObject& parent, const std::string& name, const std::string& sign,
                   Vec2 pos, std::function<void()> onClick) {
    GameObject& o = MakeImage(e, parent, name, "ui/btn_round.svg", kBottomRight, pos, {110, 110});
    auto& b = o.AddComponent<Button>();
    b.onClick = std::move(onClick);
    Text& t = MakeText(e, o, name + "Sign", sign, 70, kStretch, {0, 6}, {0, 0});
    t.outline = 2;
    t.outlineColor = {0, 0, 0, 0.35f};
    return b;
}

// The same, smaller and anchored at the top right (the pad size steps).
Button& SmallSignButton(Engine& e, GameObject& parent, const std::string& name, const std::string& sign,
                        Vec2 pos, std::function<void()> onClick) {
    Button& b = SignButton(e, parent, name, sign, {0, 0}, std::move(onClick));
    auto* r = b.gameObject().GetComponent<UiRect>();
    r->anchorMin = r->anchorMax = r->pivot = {1, 1};
    r->anchoredPosition = pos;
    r->sizeDelta = {84, 84};
    b.gameObject().FindChild(name + "Sign")->GetComponent<Text>()->fontSize = 54;
    return b;
}

}  // namespace

void BuildSettingsScene(Engine& e) {
    GameObject& canvas = MakeCanvas(e);
    MakeBackdrop(e, canvas, "ui/bg_dark.svg");
    const SceneServices services = AddSceneServices(e, nullptr, nullptr);
    SaveSystem& save = *services.save;

    GameObject& managerObj = e.CreateObject("MenuSceneManager");
    auto& menu = managerObj.AddComponent<MenuSceneManager>();
    managerObj.AddComponent<BackButtont>().scene = kMainMenuScene;

    // One wide panel; its header band holds the back button and the title.
    constexpr float kPanelW = 1720, kPanelH = 940;
    GameObject& panel =
        MakeImage(e, canvas, "Panel", "ui/panel_wide.svg", kCenter, {0, 0}, {kPanelW, kPanelH});
    panel.AddComponent<FitInParent>().margin = {20, 10};
    const float headerY = kPanelH * 0.5f - 80;  // centre of the header band
    MakeIconButton(e, panel, "BackButton", "back", kCenter, {-kPanelW * 0.5f + 130, headerY}, 118,
                   [&menu] { menu.LoadScene(kMainMenuScene); });
    LocalizedText& title =
        Caption(e, panel, "Title", 72, kCenter, {0, headerY + 4}, {1000, 110}, TextAlign::Center);
    title.key = "SETTINGS";
    TextOf(title).outline = 4;

    // Left half: switches and volumes. Each row: caption on the left, control on the right.
    GameObject& audio = UiObject(e, panel, "AudioColumn", kCenter, {-430, -100}, {760, 700});
    auto rowY = [](int row) { return 290.0f - static_cast<float>(row) * 112; };
    Caption(e, audio, "SoundCaption", 44, kLeft, {0, rowY(0)}, {380, 80}).key = "SOUND";
    Caption(e, audio, "MusicCaption", 44, kLeft, {0, rowY(1)}, {380, 80}).key = "MUSIC";
    Caption(e, audio, "VibraCaption", 44, kLeft, {0, rowY(2)}, {380, 80}).key = "VIBRATION";
    Caption(e, audio, "GhostCaption", 44, kLeft, {0, rowY(3)}, {540, 80}).key = "GHOSTS";
    Caption(e, audio, "MusicVolumeCaption", 40, kLeft, {0, rowY(4)}, {360, 80}).key =
        "MUSIC VOLUME";
    Caption(e, audio, "SoundVolumeCaption", 40, kLeft, {0, rowY(5)}, {360, 80}).key =
        "SOUND VOLUME";
    Toggle& sound = MakeToggle(e, audio, "SoundToggle", {0, rowY(0)});
    Toggle& music = MakeToggle(e, audio, "MusicToggle", {0, rowY(1)});
    Toggle& vibra = MakeToggle(e, audio, "VibraToggle", {0, rowY(2)});
    // A preference of this device, not a field of the save: it is read and written at once.
    Toggle& ghosts = MakeToggle(e, audio, "GhostToggle", {0, rowY(3)});
    ghosts.SetIsOnWithoutNotify(ghost_setting::On(e.prefs()));
    ghosts.onValueChanged = [&e](bool on) { ghost_setting::Set(e.prefs(), on); };
    Slider& musicVolume = MakeSlider(e, audio, "MusicSlider", {-20, rowY(4)}, 340);
    Slider& soundsVolume = MakeSlider(e, audio, "SoundSlider", {-20, rowY(5)}, 340);
    sound.onValueChanged = [&save](bool on) { save.checkSound(on); };
    music.onValueChanged = [&save](bool on) { save.checkMusic(on); };
    vibra.onValueChanged = [&save](bool on) { save.checkVibra(on); };
    musicVolume.onValueChanged = [&save](float v) { save.chekMusicVolume(v); };
    soundsVolume.onValueChanged = [&save](float v) { save.chekSoundsVolume(v); };

    GameObject& divider = UiObject(e, panel, "Divider", kCenter, {0, -100}, {4, 660});
    divider.AddComponent<Image>().color = {0.56f, 0.64f, 0.94f, 0.25f};
    divider.GetComponent<Image>()->raycastTarget = false;

    // Right half: the player name, the ride's pads and the difficulty.
    GameObject& player = UiObject(e, panel, "PlayerColumn", kCenter, {430, -100}, {700, 700});
    Caption(e, player, "NameCaption", 44, kTopLeft, {0, -10}, {700, 70}).key = "PLAYER NAME";
    GameObject& fieldObj =
        MakeImage(e, player, "NameField", "ui/input_field.svg", kTopLeft, {0, -90}, {700, 128});
    auto& field = fieldObj.AddComponent<InputField>();
    Text& fieldText =
        MakeText(e, fieldObj, "NameText", "", 50, kStretch, {-20, 2}, {-120, -24}, TextAlign::Left);
    fieldText.color = kFieldInk;
    fieldText.bold = false;
    Text& placeholder = MakeText(e, fieldObj, "NamePlaceholder", "", 50, kStretch, {-20, 2},
                                 {-120, -24}, TextAlign::Left);
    // The placeholder holds the saved name: it reads as the field's text, not as a hint.
    placeholder.color = kFieldInk;
    placeholder.bold = false;
    field.textComponent = &fieldText;
    field.placeholder = &placeholder;
    field.characterLimit = 16;
    field.onEndEdit = [&save](const std::string& name) { save.checkName(name); };
    auto& nameField = fieldObj.AddComponent<NameField>();
    nameField.text = &fieldText;
    nameField.placeholder = &placeholder;
    LocalizedText& hint = Caption(e, player, "NameHint", 32, kTopLeft, {6, -226}, {700, 50});
    hint.key = "NAME HINT";
    TextOf(hint).color = kDim;

    GameObject& rule = UiObject(e, player, "PlayerRule", kTopLeft, {0, -292}, {700, 3});
    rule.AddComponent<Image>().color = {0.56f, 0.64f, 0.94f, 0.25f};
    rule.GetComponent<Image>()->raycastTarget = false;

    // The ride's pads: preferences of this device, kept at once like the ghost switch.
    Caption(e, player, "PadsSideCaption", 40, kTopLeft, {0, -312}, {480, 76}).key = "PADS SWAPPED";
    Toggle& padsSide = MakeToggle(e, player, "PadsSideToggle", {0, 0});
    {
        auto* r = padsSide.gameObject().GetComponent<UiRect>();
        r->anchorMin = r->anchorMax = {1, 1};
        r->pivot = {1, 1};
        r->anchoredPosition = {0, -308};
    }
    padsSide.SetIsOnWithoutNotify(pad_setting::Swapped(e.prefs()));
    padsSide.onValueChanged = [&e](bool on) { pad_setting::SetSwapped(e.prefs(), on); };
    Caption(e, player, "PadSizeCaption", 36, kTopLeft, {0, -404}, {300, 76}).key = "PAD SIZE";
    GameObject& sizePlate = MakeImage(e, player, "PadSizePlate", "ui/btn_secondary.svg", kTopRight,
                                      {-98, -400}, {190, 84});
    sizePlate.GetComponent<Image>()->raycastTarget = false;
    LocalizedText& sizeValue = Caption(e, sizePlate, "PadSizeValue", 34, kStretch, {0, 3}, {-24, -8},
                                       TextAlign::Center);
    auto showSize = [&sizeValue](pad_setting::Size z) {
        switch (z) {
            case pad_setting::Size::Small: sizeValue.key = "PAD SMALL"; break;
            case pad_setting::Size::Medium: sizeValue.key = "PAD MEDIUM"; break;
            case pad_setting::Size::Large: sizeValue.key = "PAD LARGE"; break;
        }
    };
    showSize(pad_setting::PadSize(e.prefs()));
    auto stepSize = [&e, &sizeValue, showSize](int by) {
        const pad_setting::Size z = pad_setting::Step(pad_setting::PadSize(e.prefs()), by);
        pad_setting::SetPadSize(e.prefs(), z);
        showSize(z);
        sizeValue.UpdateText();
    };
    SmallSignButton(e, player, "PadSizeMinus", "\xE2\x88\x92", {-300, -400}, [stepSize] { stepSize(-1); });
    SmallSignButton(e, player, "PadSizePlus", "+", {0, -400}, [stepSize] { stepSize(1); });
    Caption(e, player, "DiffCaption", 44, kBottomLeft, {0, 110}, {270, 70}).key = "DIFFICULTY";
    LocalizedText& traffic =
        Caption(e, player, "TrafficCaption", 32, kBottomLeft, {0, 60}, {270, 50});
    traffic.key = "TRAFFIC";
    TextOf(traffic).color = kDim;
    GameObject& plate = MakeImage(e, player, "DiffPlate", "ui/btn_secondary.svg", kBottomRight,
                                  {-130, 60}, {150, 120});
    plate.GetComponent<Image>()->raycastTarget = false;
    Text& diffValue = MakeText(e, plate, "DiffValue", "", 64, kStretch, {0, 4}, {0, 0});
    diffValue.outline = 2;
    auto& diff = plate.AddComponent<Diff>();
    diff.text = &diffValue;
    SignButton(e, player, "DiffMinus", "\xE2\x88\x92", {-300, 65}, [&diff] { diff.diffMinus(); });
    SignButton(e, player, "DiffPlus", "+", {0, 65}, [&diff] { diff.diffPlus(); });

    auto& settings = canvas.AddComponent<SettingsCanvas>();
    settings.text = &fieldText;
    settings.placeholder = &placeholder;
    settings.sound = &sound;
    settings.music = &music;
    settings.vibra = &vibra;
    settings.musicVolume = &musicVolume;
    settings.soundsVolume = &soundsVolume;
}

}  // namespace bp
