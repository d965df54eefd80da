// The settings screen (build index 1): sound, music and vibration switches, the ghost choice,
// the two volumes, the player name and the free-play difficulty. Leaving by the back button
// saves; the switches, volumes and name otherwise reach the file with the next save (app pause
// or quit).

#include <string>

#include "data/save_system.h"
#include "localization/localized_text.h"
#include "menus/back_buttont.h"
#include "menus/diff.h"
#include "menus/menu_scene_manager.h"
#include "menus/name_field.h"
#include "menus/server_setting.h"
#include "menus/settings_canvas.h"
#include "engine/engine.h"
#include "engine/text_safety.h"
#include "riding/pad_setting.h"
#include "run/ghost_setting.h"
#include "scenes/scene_services.h"
#include "scenes/scenes.h"
#include "scenes/ui_builder.h"

namespace bp {

namespace {

using namespace build;

// Shared by the on-screen back button and the back key component, so that both leave for the same
// scene.
constexpr int kMainMenuScene = 0;

const Color kDim = Color::Rgb(0xAEB9E6);       // captions
const Color kFieldInk = Color::Rgb(0x1B2440);  // text on the white name field

// The returned component has no key yet: the caller sets it while the scene is being built. Text
// and LocalizedText sit on one object, which TextOf relies on.
LocalizedText& Caption(Engine& e, GameObject& parent, const std::string& name, float size,
                       const Anchor& a, Vec2 pos, Vec2 box, TextAlign align = TextAlign::Left) {
    Text& t = MakeText(e, parent, name, "", size, a, pos, box, align);
    return t.gameObject().AddComponent<LocalizedText>();
}

// Dereferences unchecked, so pass only a label whose object also carries a Text, as those from
// Caption do.
Text& TextOf(LocalizedText& l) { return *l.gameObject().GetComponent<Text>(); }

// A switch drawn whole inside a touch area of the least control height.
Toggle& MakeToggle(Engine& e, GameObject& parent, const std::string& name, Vec2 pos) {
    GameObject& o = MakeImage(e, parent, name, "ui/toggle_on.svg", kRight, pos, {176, kMinControl});
    o.GetComponent<Image>()->preserveAspect = true;
    auto& t = o.AddComponent<Toggle>();
    t.onSprite = "ui/toggle_on.svg";
    t.offSprite = "ui/toggle_off.svg";
    return t;
}

// A 0..10 slider in whole steps, with a notch at every step (the notches also give scripts a
// place to press: "<name>Tick<n>"). The slider is a touch area of the least control height
// with the thin track across its middle.
Slider& MakeSlider(Engine& e, GameObject& parent, const std::string& name, Vec2 pos, float width) {
    GameObject& area = MakeImage(e, parent, name, "", kRight, pos, {width, kMinControl});
    area.GetComponent<Image>()->color = {0, 0, 0, 0};
    auto& s = area.AddComponent<Slider>();
    GameObject& track = MakeImage(e, area, name + "Track", "ui/slider_track.svg",
                                  {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}}, {0, 0}, {0, 44});
    track.GetComponent<Image>()->raycastTarget = false;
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

// A round button with a sign on it (the steps of the pad size and the difficulty).
Button& SignButton(Engine& e, GameObject& parent, const std::string& name, const std::string& sign,
                   Vec2 pos, std::function<void()> onClick) {
    GameObject& o =
        MakeImage(e, parent, name, "ui/btn_round.svg", kRight, pos, {kMinControl, kMinControl});
    auto& b = o.AddComponent<Button>();
    b.onClick = std::move(onClick);
    Text& t = MakeText(e, o, name + "Sign", sign, 80, kStretch, {0, 6}, {0, 0});
    t.outline = 2;
    t.outlineColor = {0, 0, 0, 0.35f};
    return b;
}

// A value between a minus and a plus button, at the right of its row: minus, the plate with
// the value, plus. The scene sets the buttons' clicks.
struct Stepper {
    GameObject* plate = nullptr;
    Button* minus = nullptr;
    Button* plus = nullptr;
};
constexpr float kStepGap = 6;
Stepper MakeStepper(Engine& e, GameObject& row, const std::string& name, float plateWidth) {
    Stepper s;
    s.plus = &SignButton(e, row, name + "Plus", "+", {0, 0}, {});
    s.plate = &MakeImage(e, row, name + "Plate", "ui/btn_secondary.svg", kRight,
                         {-kMinControl - kStepGap, 0}, {plateWidth, 112});
    s.plate->GetComponent<Image>()->raycastTarget = false;
    s.minus = &SignButton(e, row, name + "Minus", "\xE2\x88\x92",
                          {-kMinControl - plateWidth - 2 * kStepGap, 0}, {});
    return s;
}

// The score server: a button in the header band, right, opens a box with the address field
// and the line saying how the service stands; the back key closes the box first.
void BuildServerSetting(Engine& e, GameObject& canvas, GameObject& panel, Vec2 buttonAt, BackButtont& back) {
    // Narrow, so the save notice still finds the band's middle free.
    Button& open = MakeButton(e, panel, "ServerButton", "", kCenter, buttonAt, {300, kMinControl}, {}, false);
    open.gameObject().FindChild("ServerButtonLabel")->AddComponent<LocalizedText>().key = "SERVER";

    GameObject& veil = MakeImage(e, canvas, "ServerPanel", "", kStretch, {0, 0}, {0, 0});
    veil.GetComponent<Image>()->color = {0.02f, 0.03f, 0.08f, 0.7f};
    GameObject& box = MakeImage(e, veil, "ServerBox", "ui/panel.svg", kCenter, {0, 0}, {1400, 760});
    box.GetComponent<Image>()->raycastTarget = false;
    box.AddComponent<FitInParent>().margin = {20, 20};
    LocalizedText& title = Caption(e, box, "ServerTitle", 60, kCenter, {0, 290}, {1000, 100}, TextAlign::Center);
    title.key = "SCORE SERVER";
    TextOf(title).outline = 3;
    GameObject& fieldObj = MakeImage(e, box, "ServerField", "ui/input_field.svg", kCenter, {0, 110},
                                     {1200, kMinControl});
    auto& field = fieldObj.AddComponent<InputField>();
    Text& fieldText = MakeText(e, fieldObj, "ServerText", "", 44, kStretch, {-20, 2}, {-120, -24}, TextAlign::Left);
    fieldText.color = kFieldInk;
    fieldText.bold = false;
    field.textComponent = &fieldText;
    field.characterLimit = 200;
    LocalizedText& hint = Caption(e, box, "ServerHint", 36, kCenter, {0, 0}, {1200, 60}, TextAlign::Left);
    hint.key = "SERVER HINT";
    TextOf(hint).color = kDim;
    TextOf(hint).bold = false;
    Text& state = MakeText(e, box, "ServerState", "", 40, kCenter, {0, -90}, {1200, 70}, TextAlign::Left);
    Button& done = MakeButton(e, box, "ServerDone", "", kCenter, {0, -250}, {420, kMinControl},
                              [&veil, &field] {
                                  if (field.focused()) field.EndEdit();
                                  veil.SetActive(false);
                              });
    done.gameObject().FindChild("ServerDoneLabel")->AddComponent<LocalizedText>().key = "OK";
    // Last in the box: it hides the box once the labels before it have their texts.
    auto& setting = box.AddComponent<ServerSetting>();
    setting.panel = &veil;
    setting.field = &field;
    setting.state = &state;
    field.onEndEdit = [&setting](const std::string& text) { setting.EndEdit(text); };
    open.onClick = [&veil, &setting] {
        veil.SetActive(true);
        setting.Opened();
    };
    back.dialogs.push_back(&veil);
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

    // One wide panel; its header band (19% of the panel's picture) holds the back button and,
    // beside it, the title, which leaves the band's middle to the save notice.
    constexpr float kPanelW = 1760, kPanelH = 1040, kHeaderH = kPanelH * 0.19f;
    GameObject& panel =
        MakeImage(e, canvas, "Panel", "ui/panel_wide.svg", kCenter, {0, 0}, {kPanelW, kPanelH});
    panel.AddComponent<FitInParent>().margin = {20, 10};
    const float headerY = kPanelH * 0.5f - kHeaderH * 0.5f;
    MakeIconButton(e, panel, "BackButton", "back", kCenter, {-kPanelW * 0.5f + 120, headerY},
                   kMinControl, [&menu] { menu.LoadScene(kMainMenuScene); });
    LocalizedText& title = Caption(e, panel, "Title", 66, kCenter, {-kPanelW * 0.5f + 440, headerY + 4},
                                   {440, 110}, TextAlign::Left);
    title.key = "SETTINGS";
    TextOf(title).outline = 4;
    BuildServerSetting(e, canvas, panel, {kPanelW * 0.5f - 204, headerY}, *managerObj.GetComponent<BackButtont>());

    // Two columns under the header, split by a line: sound on the left; the player and the
    // ride on the right. Each row: a caption on the left, its control on the right.
    // The right column is the wider: its steppers leave their captions less room.
    constexpr float kAudioW = 760, kPlayerW = 800, kGapX = 120;
    constexpr float kAudioX = -(kAudioW + kGapX + kPlayerW) * 0.5f + kAudioW * 0.5f;
    constexpr float kPlayerX = kAudioX + (kAudioW + kPlayerW) * 0.5f + kGapX;
    constexpr float kBodyTop = kPanelH * 0.5f - kHeaderH, kBodyBottom = -kPanelH * 0.5f + 50;
    constexpr float kBodyH = kBodyTop - kBodyBottom, kBodyY = (kBodyTop + kBodyBottom) * 0.5f;
    GameObject& audio = UiObject(e, panel, "AudioColumn", kCenter, {kAudioX, kBodyY}, {kAudioW, kBodyH});
    // Row centres from the column's top: the first beside the name field, the others beside
    // the ride's rows.
    static constexpr float kRowsFromTop[] = {160, 306, 442, 578, 714};
    auto rowY = [](int row) { return kBodyH * 0.5f - kRowsFromTop[row]; };
    Caption(e, audio, "SoundCaption", 44, kLeft, {0, rowY(0)}, {420, 80}).key = "SOUND";
    Caption(e, audio, "MusicCaption", 44, kLeft, {0, rowY(1)}, {420, 80}).key = "MUSIC";
    Caption(e, audio, "VibraCaption", 44, kLeft, {0, rowY(2)}, {420, 80}).key = "VIBRATION";
    Caption(e, audio, "MusicVolumeCaption", 40, kLeft, {0, rowY(3)}, {400, 80}).key =
        "MUSIC VOLUME";
    Caption(e, audio, "SoundVolumeCaption", 40, kLeft, {0, rowY(4)}, {400, 80}).key =
        "SOUND VOLUME";
    Toggle& sound = MakeToggle(e, audio, "SoundToggle", {0, rowY(0)});
    Toggle& music = MakeToggle(e, audio, "MusicToggle", {0, rowY(1)});
    Toggle& vibra = MakeToggle(e, audio, "VibraToggle", {0, rowY(2)});
    Slider& musicVolume = MakeSlider(e, audio, "MusicSlider", {-30, rowY(3)}, 320);
    Slider& soundsVolume = MakeSlider(e, audio, "SoundSlider", {-30, rowY(4)}, 320);
    sound.onValueChanged = [&save](bool on) { save.checkSound(on); };
    music.onValueChanged = [&save](bool on) { save.checkMusic(on); };
    vibra.onValueChanged = [&save](bool on) { save.checkVibra(on); };
    musicVolume.onValueChanged = [&save](float v) { save.chekMusicVolume(v); };
    soundsVolume.onValueChanged = [&save](float v) { save.chekSoundsVolume(v); };

    GameObject& divider = UiObject(e, panel, "Divider", kCenter, {kAudioX + (kAudioW + kGapX) * 0.5f, kBodyY},
                                 {4, kBodyH - 60});
    divider.AddComponent<Image>().color = {0.56f, 0.64f, 0.94f, 0.25f};
    divider.GetComponent<Image>()->raycastTarget = false;

    // Right: the player name (its rule beside the caption), then the rows of the ride.
    GameObject& player = UiObject(e, panel, "PlayerColumn", kCenter, {kPlayerX, kBodyY}, {kPlayerW, kBodyH});
    Caption(e, player, "NameCaption", 44, kTopLeft, {0, -32}, {330, 56}).key = "PLAYER NAME";
    LocalizedText& hint = Caption(e, player, "NameHint", 36, kTopRight, {0, -32}, {440, 56},
                                  TextAlign::Right);
    hint.key = "NAME HINT";
    TextOf(hint).color = kDim;
    TextOf(hint).bold = false;
    GameObject& fieldObj = MakeImage(e, player, "NameField", "ui/input_field.svg", kTopLeft,
                                     {0, -94}, {kPlayerW, kMinControl});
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
    field.characterLimit = static_cast<int>(bp::kNameCharacterLimit);
    field.onEndEdit = [&save](const std::string& name) { save.checkName(name); };
    auto& nameField = fieldObj.AddComponent<NameField>();
    nameField.text = &fieldText;
    nameField.placeholder = &placeholder;

    GameObject& rule = UiObject(e, player, "PlayerRule", kTopLeft, {0, -236}, {kPlayerW, 3});
    rule.AddComponent<Image>().color = {0.56f, 0.64f, 0.94f, 0.25f};
    rule.GetComponent<Image>()->raycastTarget = false;

    // The ride's rows, each a strip of the column as tall as its controls.
    auto rideRow = [&](const std::string& name, int row) -> GameObject& {
        return UiObject(e, player, name, kCenter, {0, rowY(row + 1)}, {kPlayerW, kMinControl});
    };
    // A preference of this device, not a field of the save: it is read and written at once.
    GameObject& ghostRow = rideRow("GhostRow", 0);
    Caption(e, ghostRow, "GhostCaption", 42, kLeft, {0, 0}, {326, 80}).key = "GHOSTS";
    const Stepper ghosts = MakeStepper(e, ghostRow, "Ghosts", 196);
    LocalizedText& ghostsValue = Caption(e, *ghosts.plate, "GhostsValue", 36, kStretch, {0, 3},
                                         {-12, -8}, TextAlign::Center);
    ghostsValue.key = ghost_setting::Key(ghost_setting::Get(e.prefs()));
    auto stepGhosts = [&e, &ghostsValue](int by) {
        const ghost_setting::Choice c = ghost_setting::Step(ghost_setting::Get(e.prefs()), by);
        ghost_setting::Set(e.prefs(), c);
        ghostsValue.key = ghost_setting::Key(c);
        ghostsValue.UpdateText();
    };
    ghosts.minus->onClick = [stepGhosts] { stepGhosts(-1); };
    ghosts.plus->onClick = [stepGhosts] { stepGhosts(1); };

    // The ride's pads: preferences of this device, kept at once like the ghost choice.
    GameObject& sideRow = rideRow("PadsSideRow", 1);
    Caption(e, sideRow, "PadsSideCaption", 42, kLeft, {0, 0}, {560, 80}).key = "PADS SWAPPED";
    Toggle& padsSide = MakeToggle(e, sideRow, "PadsSideToggle", {0, 0});
    padsSide.SetIsOnWithoutNotify(pad_setting::Swapped(e.prefs()));
    padsSide.onValueChanged = [&e](bool on) { pad_setting::SetSwapped(e.prefs(), on); };

    GameObject& sizeRow = rideRow("PadSizeRow", 2);
    Caption(e, sizeRow, "PadSizeCaption", 38, kLeft, {0, 0}, {326, 80}).key = "PAD SIZE";
    const Stepper padSize = MakeStepper(e, sizeRow, "PadSize", 196);
    LocalizedText& sizeValue = Caption(e, *padSize.plate, "PadSizeValue", 36, kStretch, {0, 3},
                                       {-12, -8}, TextAlign::Center);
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
    padSize.minus->onClick = [stepSize] { stepSize(-1); };
    padSize.plus->onClick = [stepSize] { stepSize(1); };

    GameObject& diffRow = rideRow("DiffRow", 3);
    Caption(e, diffRow, "DiffCaption", 44, kLeft, {0, 20}, {300, 64}).key = "DIFFICULTY";
    LocalizedText& traffic = Caption(e, diffRow, "TrafficCaption", 36, kLeft, {0, -34}, {300, 48});
    traffic.key = "TRAFFIC";
    TextOf(traffic).color = kDim;
    const Stepper difficulty = MakeStepper(e, diffRow, "Diff", 150);
    Text& diffValue =
        MakeText(e, *difficulty.plate, "DiffValue", "", 64, kStretch, {0, 4}, {0, 0});
    diffValue.outline = 2;
    auto& diff = difficulty.plate->AddComponent<Diff>();
    diff.text = &diffValue;
    difficulty.minus->onClick = [&diff] { diff.diffMinus(); };
    difficulty.plus->onClick = [&diff] { diff.diffPlus(); };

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
