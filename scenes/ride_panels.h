#pragma once

#include <functional>
#include <string>
#include <vector>

#include "localization/localized_text.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "scenes/ui_builder.h"

namespace bp::build {

// The UI kit's pieces that both ride scenes lay their HUD and panels out with.

// The localized label of a button made by MakeButton (its child "<name>Label").
LocalizedText& LocalizeButton(Button& b);

// A text with the rides' soft dark outline, readable over any scenery.
Text& OutlinedText(Engine& e, GameObject& parent, const std::string& name, float size, const Anchor& a,
                   Vec2 pos, Vec2 box, TextAlign align = TextAlign::Center);
// The same, localized.
LocalizedText& OutlinedLabel(Engine& e, GameObject& parent, const std::string& name, float size,
                             const Anchor& a, Vec2 pos, Vec2 box, TextAlign align = TextAlign::Center);

// A full-screen dimmer that also keeps presses away from the ride under it, with a panel on
// it; the panel's header band is its top 18%.
struct Modal {
    GameObject* root;
    float headerY;
    GameObject* content = nullptr;  // where the panel's pieces go, laid out from the panel's centre
};
Modal MakeModal(Engine& e, GameObject& canvas, const std::string& name, Vec2 pos, Vec2 size);
// The game-over panel's kind: a light veil and the panel (`size`, centred on the screen's right
// half and shrunk to fit it), so that the frozen crash on the left stays in view.
Modal MakeSideModal(Engine& e, GameObject& canvas, const std::string& name, Vec2 size);

// A panel's secondary button, kSecondaryButtonSize: 44 px tall on a 640x360 window, the
// smallest a thumb hits surely.
inline constexpr Vec2 kSecondaryButtonSize{280, 136};
Button& SecondaryButton(Engine& e, GameObject& parent, const std::string& name, Vec2 pos,
                        std::function<void()> f);

// A way off a panel: the button's name, its label's key and what it does.
struct PanelExit {
    std::string name;
    std::string key;
    std::function<void()> onClick;
};

// The pause panel of both rides, built alike so that a player meets the same sizes in each:
// the title, Resume, the scene's retry and way out side by side, and the keys' help (the text
// of `keysKey`) under them, or after a finger the touch controls' (`touchKey`). Resume calls
// `resume`; returns the panel's root.
GameObject& MakePausePanel(Engine& e, GameObject& canvas, std::function<void()> resume, PanelExit retry,
                           PanelExit out, const std::string& keysKey, const std::string& touchKey);

// Hides the HUD's `controls` (pause, finish) while any of `panels` is up: they would only lie
// dead under them or stand beside the panel's own. The watcher lives on `owner`.
void HideHudUnderPanels(GameObject& owner, std::vector<GameObject*> controls, std::vector<GameObject*> panels);

// The chapter of the saved record (the first one when there is none). Scenery is chosen while
// a scene is built, before the save component has started, so it reads the file itself.
int SavedChapter(Engine& e);

}  // namespace bp::build
