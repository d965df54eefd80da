/*
 * Browses one chapter's levels through index, which stays local to the screen until Play writes it
 * to the save. Start merges the player's progress into the catalogue, and each step then runs the
 * same order: drop the old badge, move index, set the buttons by position, show the text, refine
 * the buttons by the neighbours' flags, show the new badge. Catalogue data comes from svIn,
 * results from sv.
 */
#include "menus/level_select.h"

#include "data/save_system.h"
#include "localization/localization_manager.h"
#include "menus/menu_scene_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"

// Returns null for a chapter or level outside the catalogue, so callers can pass neighbours of
// index unchecked. The pointer refers into svIn.
const Level* LevelSelect::CatalogueLevel(int32_t i) const {
    const int32_t ch = SV->sv.chapterSel;
    if (ch < 0 || ch >= static_cast<int32_t>(SV->svIn.chapters.size())) return nullptr;
    const auto& levels = SV->svIn.chapters[ch].levels;
    if (i < 0 || i >= static_cast<int32_t>(levels.size())) return nullptr;
    return &levels[i];
}

void LevelSelect::Start() {
    localizationManager = engine().FindComponentWithTag<LocalizationManager>("LocalizationManager");
    SV = engine().FindComponentWithTag<SaveSystem>("SaveSystem");
    if (!SV) {
        engine().log().Warn("levels", "no SaveSystem in the scene; the level screen stays empty");
        return;
    }
    const Save& sv = SV->sv;
    index = sv.levelSel;
    const int32_t ch = sv.chapterSel;
    if (ch < 0 || ch >= static_cast<int32_t>(SV->svIn.chapters.size())) {
        engine().log().Warn("levels", "the selected chapter " + std::to_string(ch) + " is not in the catalogue");
        return;
    }
    Chapter& chapter = SV->svIn.chapters[ch];
    count = static_cast<int32_t>(chapter.levels.size());

    // Raise the catalogue's flags from the progress of this chapter.
    if (!sv.chapters.empty() && ch < static_cast<int32_t>(sv.chapters.size())) {
        // Flags are raised here and not lowered: a level the catalogue already opens stays open
        // whatever the progress says. Entries are matched by id, and ids outside the chapter are
        // skipped.
        for (const ProrgessLevel& p : sv.chapters[ch].levels) {
            if (!p.avaliable) continue;
            if (p.id >= 0 && p.id < count) chapter.levels[p.id].avaliable = true;
        }
    }

    ShowLevel();
    if (nextLvl) nextLvl->interactable = index < count - 1;
    if (index >= count - 1) engine().log().Write("блокировка кнопки");
    if (prevLvl) prevLvl->interactable = index > 0;
    UpdateNeighbours(true);
    ShowStars();
}

void LevelSelect::UpdateNeighbours(bool log) {
    // On the last level this leaves nextLvl as the caller set it, so the caller must set the
    // buttons by position first. With count 5 and index 4, 4 <= 3 fails and the button stays off.
    if (index <= count - 2) {
        const Level* n = CatalogueLevel(index + 1);
        const bool open = n && n->avaliable;
        if (nextLvl) nextLvl->interactable = open;
        if (log) engine().log().Write(open ? "следущий уровень доступен" : "следущий уровень недоступен");
    }
    if (index > 0) {
        const Level* p = CatalogueLevel(index - 1);
        if (prevLvl) prevLvl->interactable = p && p->avaliable;
    }
}

void LevelSelect::ShowLevel() {
    const Level* level = CatalogueLevel(index);
    if (!level || !text) return;
    // A non-null level has already proved chapterSel to be in range, so it is not checked again
    // here.
    const std::string& name = SV->svIn.chapters[SV->sv.chapterSel].name;
    const std::string title = localizationManager ? localizationManager->GetLocalizedValue(name) : name;
    text->SetText(title + "\r\n" + std::to_string(level->id + 1) + "\r\n" +
                  std::to_string(level->scoreGoal) + "\r\n" + std::to_string(level->distance));
}

void LevelSelect::ShowStars() {
    const Save& sv = SV->sv;
    const int32_t ch = sv.chapterSel;
    if (ch < 0 || ch >= static_cast<int32_t>(sv.chapters.size())) return;  // nothing won yet
    const Level* level = CatalogueLevel(index);
    const auto& progress = sv.chapters[ch].levels;
    size_t badge = 0;
    if (index >= 0 && index < static_cast<int32_t>(progress.size()) && progress[index].pass && level) {
        // A passed level earns at least one star. With goals of 400 for two and 600 for three, a
        // best of 500 gives badge 2.
        const int32_t best = progress[index].maxScore;
        badge = best >= level->score3Goal ? 3 : best >= level->score2Goal ? 2 : 1;
    }
    if (badge >= stars.size()) {
        engine().log().Warn("levels", "no star badge template " + std::to_string(badge));
        return;
    }
    engine().Instantiate(stars[badge], {kBadgeX, kBadgeY, 0});
    // The clone is picked up by its tag, so the previous badge has to be gone before this runs;
    // that is why the steps use DestroyImmediate.
    starExist = engine().FindWithTag("Star");
}

void LevelSelect::NextLvl() {
    if (!SV) return;
    if (starExist) engine().DestroyImmediate(*starExist);
    starExist = nullptr;
    index += 1;
    if (index < count - 1) {
        if (nextLvl) nextLvl->interactable = true;
    } else {
        // Pulls index back after a step past the end: with count 5, a step from 4 makes 5 and
        // returns to 4.
        index = count - 1;
        if (nextLvl) nextLvl->interactable = false;
    }
    if (prevLvl) prevLvl->interactable = index > 0;
    ShowLevel();
    UpdateNeighbours(false);
    ShowStars();
}

void LevelSelect::PrevLvl() {
    if (!SV) return;
    if (starExist) engine().DestroyImmediate(*starExist);
    starExist = nullptr;
    index -= 1;
    if (nextLvl) nextLvl->interactable = index < count - 1;
    if (index <= 0) {
        index = 0;
        if (prevLvl) prevLvl->interactable = false;
    } else if (prevLvl) {
        prevLvl->interactable = true;
    }
    ShowLevel();
    UpdateNeighbours(false);
    ShowStars();
}

void LevelSelect::Play() {
    if (!SV) return;
    // The selection must be stored before the run starts.
    SV->sv.levelSel = index;
    SV->svSave();
    // The badge draws over the UI, so over an advert too; the screen is left either way.
    if (starExist) starExist->SetActive(false);
    if (msm)
        msm->Play();
    else
        engine().log().Warn("levels", "no MenuSceneManager is set; the level does not start");
}
