// The loading screen (build index 10): a screen whose files are still downloading (a browser's
// second package) comes here first and opens once they are all there. "Loading..." with the
// download's progress, a line once a try has failed (offline, a slow network), and the back
// key or button to the main menu.

#include <algorithm>
#include <string>

#include "localization/localized_text.h"
#include "menus/back_buttont.h"
#include "menus/menu_scene_manager.h"
#include "engine/engine.h"
#include "scenes/scene_services.h"
#include "scenes/scenes.h"
#include "scenes/ui_builder.h"

namespace bp {

namespace {

using namespace build;

constexpr int kMainMenuScene = 0;
const Color kInk = Color::Rgb(0x1B2440);
const Color kDim = Color::Rgb(0xAEB9E6);

// Opens the awaited screen once every deferred file is there; until then shows how far the
// download is and whether it had to try again.
class AssetWait final : public Component {
  public:
    Image* fill = nullptr;
    GameObject* retrying = nullptr;

    void Update() override {
        Engine& e = engine();
        DeferredAssets& assets = e.deferredAssets();
        if (assets.Complete()) {
            // Opened on its own (no screen awaited), it leads to the menu.
            const int next = e.awaitedScene() >= 0 ? e.awaitedScene() : kMainMenuScene;
            if (!opened_ && !e.sceneLoadPending()) e.LoadScene(next);
            opened_ = true;
            fill->fillAmount = 1;
            return;
        }
        const double total = static_cast<double>(std::max<uint64_t>(assets.packageBytes(), 1));
        fill->fillAmount =
            static_cast<float>(std::min(1.0, static_cast<double>(assets.progress.received) / total));
        retrying->SetActive(assets.progress.failures > 0);
    }

  private:
    bool opened_ = false;
};

LocalizedText& Localize(Text& t) { return t.gameObject().AddComponent<LocalizedText>(); }

}  // namespace

void BuildLoadingScene(Engine& e) {
    GameObject& canvas = MakeCanvas(e);
    MakeBackdrop(e, canvas, "ui/bg_dark.svg");
    AddSceneServices(e, nullptr, nullptr);

    GameObject& managerObj = e.CreateObject("MenuSceneManager");
    auto& menu = managerObj.AddComponent<MenuSceneManager>();
    managerObj.AddComponent<BackButtont>().scene = kMainMenuScene;
    MakeIconButton(e, canvas, "BackButton", "back", kTopLeft, {40, -36}, kMinControl,
                   [&menu] { menu.LoadScene(kMainMenuScene); });

    Text& title = MakeText(e, canvas, "LoadingText", "", 84, kCenter, {0, 110}, {1400, 130});
    title.outline = 5;
    title.outlineColor = kInk;
    Localize(title).key = "LOADING";
    GameObject& frame =
        MakeImage(e, canvas, "LoadingBar", "ui/bar_frame.svg", kCenter, {0, -20}, {900, 56});
    frame.GetComponent<Image>()->raycastTarget = false;
    GameObject& fillObj = MakeImage(e, frame, "LoadingFill", "ui/bar_fill.svg", kStretch, {0, 0}, {0, 0});
    auto* fill = fillObj.GetComponent<Image>();
    fill->raycastTarget = false;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0;
    Text& retry = MakeText(e, canvas, "LoadingRetry", "", 42, kCenter, {0, -150}, {1400, 140});
    retry.color = kDim;
    Localize(retry).key = "LOADING RETRY";
    retry.gameObject().SetActive(false);

    auto& wait = e.CreateObject("AssetWait").AddComponent<AssetWait>();
    wait.fill = fill;
    wait.retrying = &retry.gameObject();
}

}  // namespace bp
