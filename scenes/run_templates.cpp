#include "scenes/run_templates.h"

#include "platform/engine.h"
#include "platform/sprite_renderer.h"
#include "scenes/ui_builder.h"

namespace bp::run_templates {

namespace {

constexpr float kStarsAspect = 220.0f / 600.0f;
constexpr float kPictureAspect = 700.0f / 1200.0f;

PrefabRef Picture(const std::string& name, const std::string& sprite, const std::string& tag, float width,
                  float aspect, int order) {
    return MakePrefab(name, [=](Engine& e) -> GameObject& {
        GameObject& o = build::MakeSprite(e, name, sprite, {0, 0, 0}, {width, width * aspect}, order);
        o.SetTag(tag);
        return o;
    });
}

}  // namespace

std::vector<PrefabRef> FinishStars() {
    std::vector<PrefabRef> out;
    for (int n = 0; n <= 3; ++n)
        out.push_back(Picture("FinishStars" + std::to_string(n), "ui/stars" + std::to_string(n) + ".svg",
                              "Star", kFinishStarsWidth, kStarsAspect, SpriteRenderer::kOverlayOrder + 10));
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

std::vector<PrefabRef> ChapterDecorations() {
    std::vector<PrefabRef> out;
    for (const char* folder : kChapterFolders)
        out.push_back(Picture(std::string("ChapterDecoration_") + folder,
                              std::string("scenery/") + folder + "/picture.svg", "",
                              kDecorationWidth, kPictureAspect, 0));
    return out;
}

}  // namespace bp::run_templates
