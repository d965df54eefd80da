/*
 * Builds the panels, labels and buttons that lie over a ride, and hides HUD controls while a panel
 * is open. A modal is a veil over the whole canvas with a panel picture on it, handed back with
 * the place for its pieces and the header's height. The saved chapter is read straight from the
 * save file.
 */
#include "scenes/ride_panels.h"

#include "data/save_reading.h"
#include "data/save_system.h"
#include "platform/device.h"
#include "run/input_hint.h"

namespace bp::build {

namespace {

// Works out the wanted state afresh in each Update instead of listening for panels opening, so a
// listed control that other code hides is shown again at the next Update with no panel up.
class HudControlsKeeper final : public Component {
public:
    std::vector<GameObject*> controls;
    std::vector<GameObject*> panels;
    void Update() override {
        bool any = false;
        for (GameObject* p : panels) any = any || (p && p->activeSelf());
        // A control is in the wrong state exactly when it equals `any`, so SetActive runs just on
        // a change; null entries are skipped.
        for (GameObject* c : controls)
            if (c && c->activeSelf() == any) c->SetActive(!any);
    }
};

}  // namespace

// List a control in one call: a second keeper whose own panels are closed would switch it back on.
void HideHudUnderPanels(GameObject& owner, std::vector<GameObject*> controls, std::vector<GameObject*> panels) {
    auto& keeper = owner.AddComponent<HudControlsKeeper>();
    keeper.controls = std::move(controls);
    keeper.panels = std::move(panels);
}

LocalizedText& LocalizeButton(Button& b) {
    // Finds the child by the button's current name, so ResumeButton must still have its
    // ResumeButtonLabel when this runs.
    GameObject* label = b.gameObject().FindChild(b.gameObject().name() + "Label");
    return label->AddComponent<LocalizedText>();
}

Text& OutlinedText(Engine& e, GameObject& parent, const std::string& name, float size, const Anchor& a,
                   Vec2 pos, Vec2 box, TextAlign align) {
    Text& t = MakeText(e, parent, name, "", size, a, pos, box, align);
    t.outline = 3;
    t.outlineColor = {0, 0, 0, 0.5f};
    return t;
}

LocalizedText& OutlinedLabel(Engine& e, GameObject& parent, const std::string& name, float size,
                             const Anchor& a, Vec2 pos, Vec2 box, TextAlign align) {
    return OutlinedText(e, parent, name, size, a, pos, box, align).gameObject().AddComponent<LocalizedText>();
}

Modal MakeModal(Engine& e, GameObject& canvas, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject& veil = MakeImage(e, canvas, name, "", kStretch, {0, 0}, {0, 0});
    veil.GetComponent<Image>()->color = {0.02f, 0.03f, 0.08f, 0.5f};
    MakeImage(e, veil, name + "Box", "ui/panel.svg", kCenter, pos, size).GetComponent<Image>()->raycastTarget = false;
    // The header band is the top 18%, so its middle lies 0.5 - 0.09 = 0.41 of the height above the
    // centre: 262.4 for the 640-high pause panel.
    return {&veil, pos.y + size.y * 0.41f, &veil};
}

Modal MakeSideModal(Engine& e, GameObject& canvas, const std::string& name, Vec2 size) {
    GameObject& veil = MakeImage(e, canvas, name, "", kStretch, {0, 0}, {0, 0});
    veil.GetComponent<Image>()->color = {0.02f, 0.03f, 0.08f, 0.25f};
    GameObject& half = UiObject(e, veil, name + "Side", {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}}, {0, 0}, {0, 0});
    GameObject& layout = UiObject(e, half, name + "Layout", kCenter, {0, 0}, size + Vec2{20, 20});
    layout.AddComponent<FitInParent>().margin = {24, 16};
    MakeImage(e, layout, name + "Box", "ui/panel.svg", kCenter, {0, 0}, size)
        .GetComponent<Image>()
        ->raycastTarget = false;
    // Pieces belong under the layout, not the veil, to shrink with the panel; headerY counts from
    // the layout's centre, so no position is added.
    return {&veil, size.y * 0.41f, &layout};
}

Button& SecondaryButton(Engine& e, GameObject& parent, const std::string& name, Vec2 pos,
                        std::function<void()> f) {
    return MakeButton(e, parent, name, "", kCenter, pos, kSecondaryButtonSize, std::move(f), false);
}

GameObject& MakePausePanel(Engine& e, GameObject& canvas, std::function<void()> resume, PanelExit retry,
                           PanelExit out, const std::string& keysKey, const std::string& touchKey) {
    const Modal m = MakeModal(e, canvas, "PausePanel", {0, 0}, {1080, 640});
    OutlinedLabel(e, *m.root, "PauseTitle", 64, kCenter, {0, m.headerY}, {800, 90}).key = "PAUSE";
    LocalizeButton(MakeButton(e, *m.root, "ResumeButton", "", kCenter, {0, 72}, {560, kSecondaryButtonSize.y},
                              std::move(resume)))
        .key = "RESUME";
    // Two 280-wide buttons centred at -160 and 160 leave a gap of 40 between them.
    Button& again = SecondaryButton(e, *m.root, retry.name, {-160, -100}, std::move(retry.onClick));
    LocalizeButton(again).key = retry.key;
    Button& leave = SecondaryButton(e, *m.root, out.name, {160, -100}, std::move(out.onClick));
    LocalizeButton(leave).key = out.key;
    OneLabelSize({&again, &leave});
    // 12 px on a 640x360 window.
    LocalizedText& keys = OutlinedLabel(e, *m.root, "KeysHint", 38, kCenter, {0, -228}, {1020, 96});
    keys.key = keysKey;
    // After a finger, the touch controls' help in its place.
    LocalizedText& touch = OutlinedLabel(e, *m.root, "TouchHint", 38, kCenter, {0, -228}, {1020, 96});
    touch.key = touchKey;
    InputHint& hint = m.root->AddComponent<InputHint>();
    hint.keys = &keys.gameObject();
    hint.touch = &touch.gameObject();
    return *m.root;
}

int SavedChapter(Engine& e) {
    std::string text;
    // An unreadable file, like a text without a record, gives chapter 0.
    if (!ReadFile(JoinPath(e.device().dataDir(), SaveSystem::kFileName), &text, SaveSystem::kMaxFileBytes))
        return 0;
    const SaveReading reading = ReadSaveText(text);
    if (!reading.record) return 0;
    Save record = *reading.record;
    CheckLoadedSave(record);
    return record.chapterSel;
}

}  // namespace bp::build
