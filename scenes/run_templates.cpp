/*
 * Builds lists of prefabs for star ratings, badges and chapter pictures. Picture makes a template
 * that creates one tagged sprite per build, and the four public functions call it in a loop, so a
 * list index is a star count or a position in kChapterFolders. Finish ratings wrap that template
 * in a second one that adds DesignViewPlacement, which converts the clone's layout coordinates to
 * the ride camera's view in Start.
 */
#include "scenes/run_templates.h"

#include "engine/engine.h"
#include "engine/sprite_renderer.h"
#include "engine/ui.h"
#include "scenes/ui_builder.h"

namespace bp::run_templates {

namespace {

// Finish ratings are placed in the coordinates of the finish layout (its centre is the origin).
// The ride's camera frames the bike, so on start the rating moves (and grows or shrinks) to the
// same spot on screen, following the layout's place and scale.
class DesignViewPlacement final : public Component {
public:
    // Reads the object's current position and scale as layout values, so both must be set before
    // this runs; a scale assigned afterwards replaces the converted one.
    void Start() override {
        const Camera2D* cam = engine().FindObjectOfType<Camera2D>();
        const GameObject* frame = engine().Find(kFinishLayoutName);
        const UiRect* rect = frame ? frame->GetComponent<UiRect>() : nullptr;
        // Without a camera or the layout object the rating keeps its coordinates as plain world
        // ones.
        if (!cam || !rect) return;
        const Rect screen = rect->ScreenRect();
        const float unscaled = rect->LocalRect().w;
        if (unscaled <= 0) return;
        // For example, at 20 pixels per camera unit and 0.8 screen pixels per reference unit, k is
        // 27.5 * 0.8 / 20 = 1.1, so x = 4 lands 4.4 units right of the layout's centre.
        const float ppu = cam->PixelsPerUnit();
        // World units of the ride's camera per world unit of the layout.
        const float k = kFinishUnitsPerWorld * screen.w / unscaled / ppu;
        const Vec2 origin = cam->ScreenToWorld(screen.Center());
        const Vec3 p = gameObject().position();
        const Vec3 s = gameObject().localScale();
        gameObject().SetPosition({origin.x + p.x * k, origin.y + p.y * k, p.z});
        gameObject().SetLocalScale({s.x * k, s.y * k, s.z});
    }
};

constexpr float kStarsAspect = 220.0f / 600.0f;
constexpr float kPictureAspect = 700.0f / 1200.0f;

// Height follows from width: a 3.6 wide rating is 3.6 * 220 / 600 = 1.32 tall.
PrefabRef Picture(const std::string& name, const std::string& sprite, const std::string& tag, float width,
                  float aspect, int order) {
    // Captures by value because the builder runs after this function has returned.
    return MakePrefab(name, [=](Engine& e) -> GameObject& {
        GameObject& o = build::MakeSprite(e, name, sprite, {0, 0, 0}, {width, width * aspect}, order);
        o.SetTag(tag);
        return o;
    });
}

}  // namespace

std::vector<PrefabRef> FinishStars() {
    std::vector<PrefabRef> out;
    // Starts at 0 so that the index equals the number of stars.
    for (int n = 0; n <= 3; ++n) {
        const PrefabRef picture = Picture("FinishStars" + std::to_string(n), "ui/stars" + std::to_string(n) + ".svg",
                                          "Star", kFinishStarsWidth, kStarsAspect, SpriteRenderer::kOverlayOrder + 10);
        // Badges share this art but not the placement, hence a wrapper instead of a change to
        // Picture.
        out.push_back(MakePrefab(picture->name, [picture](Engine& e) -> GameObject& {
            GameObject& o = picture->build(e);
            o.AddComponent<DesignViewPlacement>();
            return o;
        }));
    }
    return out;
}

std::vector<PrefabRef> StarBadges() {
    std::vector<PrefabRef> out;
    for (int n = 0; n <= 3; ++n)
        out.push_back(Picture("StarBadge" + std::to_string(n), "ui/stars" + std::to_string(n) + ".svg", "Star",
                              kBadgeWidth, kStarsAspect, SpriteRenderer::kOverlayOrder + 10));
    return out;
}

std::vector<PrefabRef> ChapterPictures() {
    std::vector<PrefabRef> out;
    for (const char* folder : kChapterFolders)
        out.push_back(Picture(std::string("ChapterPicture_") + folder,
                              std::string("scenery/") + folder + "/picture.svg", "ChpExist",
                              kChapterPictureWidth, kPictureAspect, SpriteRenderer::kOverlayOrder));
    return out;
}

// Order 0 instead of kOverlayOrder is what keeps these under the UI.
std::vector<PrefabRef> ChapterDecorations() {
    std::vector<PrefabRef> out;
    for (const char* folder : kChapterFolders)
        out.push_back(Picture(std::string("ChapterDecoration_") + folder,
                              std::string("scenery/") + folder + "/picture.svg", "",
                              kDecorationWidth, kPictureAspect, 0));
    return out;
}

}  // namespace bp::run_templates
