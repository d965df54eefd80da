/*
 * Browses the chapters and works out which ones are open. It combines two lists held by the save
 * system: the player's progress in sv and the chapter catalogue in svIn, which supplies names,
 * level counts and the open flag that ShowLock reads. Start copies the progress, runs the unlock
 * scan over the copy and shows the selected chapter. The browse buttons move index and redraw; the
 * record's selection is written from index only when Next enters the chapter, which saves and
 * loads the level scene.
 */
#include "menus/chapter_sel.h"

#include "data/save_system.h"
#include "localization/filled_text.h"
#include "localization/localization_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"

namespace {

std::string Id(int32_t id) { return "id- " + std::to_string(id); }

}  // namespace

void ChapterSel::Log(const std::string& line) { engine().log().Write(line); }

void ChapterSel::Start() {
    if (locker) locker->SetActive(false);
    if (lockText) lockText->SetText("");
    localizationManager = engine().FindComponentWithTag<LocalizationManager>("LocalizationManager");
    SV = engine().FindComponentWithTag<SaveSystem>("SaveSystem");
    // SV stays null here, and the button handlers test it before they do anything.
    if (!SV) {
        engine().log().Warn("chapters", "no SaveSystem in the scene; the chapter screen stays empty");
        return;
    }
    index = SV->sv.chapterSel;
    count = static_cast<int32_t>(SV->svIn.chapters.size());
    TakeSnapshot();
    UnlockScan();

    ShowChapter();
    // Read after the scan, which may have moved the selection forward.
    const int32_t sel = SV->sv.chapterSel;
    if (sel <= 0 && prevChpt) prevChpt->interactable = false;
    if (sel >= count - 1 && nextChpt) nextChpt->interactable = false;
}

void ChapterSel::TakeSnapshot() {
    chaptersClone.clear();
    for (const ProrgessChapter& p : SV->sv.chapters) {
        chaptersClone.emplace_back();
        // The clone list grows by one per entry, so an id beyond the current position would write
        // past its end. An entry at position 2 with id 5 is skipped, and a default entry stays in
        // its place.
        if (p.id < 0 || p.id >= static_cast<int32_t>(chaptersClone.size())) {
            engine().log().Warn("chapters", "progress entry with id " + std::to_string(p.id) +
                                                " is not at its position; it is skipped");
            continue;
        }
        ProrgessChapter& c = chaptersClone[p.id];
        c.id = p.id;
        c.name = p.name;
        c.avaliable = p.avaliable;
        c.pass = p.pass;
        c.levels = p.levels;
    }
}

void ChapterSel::UnlockScan() {
    Save& sv = SV->sv;
    auto& catalogue = SV->svIn.chapters;
    const auto inCatalogue = [&](int32_t id) {
        return id >= 0 && id < static_cast<int32_t>(catalogue.size());
    };
    // Walks the copy because the loop can append to sv.chapters, which would invalidate iterators
    // into it.
    for (const ProrgessChapter& p : chaptersClone) {
        if (p.avaliable && inCatalogue(p.id)) catalogue[p.id].avaliable = true;
        nextChapter = true;
        for (const ProrgessLevel& l : p.levels) {
            if (l.pass) continue;
            nextChapter = false;
            Log(Id(p.id) + "следующая глава недоступна");
        }
        // With no levels the loop above finds nothing unwon and leaves the flag true; an empty
        // chapter must not count as won.
        if (p.levels.empty()) {
            nextChapter = false;
            continue;
        }
        if (!nextChapter) continue;
        Log(Id(p.id) + "Можно открыть следующую главу");
        // In a catalogue of 3 chapters, winning the one with id 2 asks for id 3, which does not
        // exist, so nothing is opened.
        if (!inCatalogue(p.id + 1)) {
            Log("следующая глава ещё не создана");
            continue;
        }
        Log("в игре есть следующая глава");
        const auto nextPos = static_cast<size_t>(p.id) + 1;
        if (nextPos < sv.chapters.size()) {
            Log(Id(p.id) + "есть упоминание о следующей главе");
            sv.chapters[nextPos].avaliable = true;
        } else {
            Log(Id(p.id) + "нет упоминания о сведующей главе");
            sv.chapters.emplace_back();
            // The selection advances along with the new entry, and index follows so that
            // ShowChapter uses the new position. Nothing is saved here; this class calls svSave in
            // Next.
            sv.chapterSel += 1;
            index = sv.chapterSel;
            // With ids at their positions the new entry is the one after p.
            if (nextPos < sv.chapters.size()) {
                sv.chapters[nextPos].id = p.id + 1;
                sv.chapters[nextPos].avaliable = true;
            }
        }
    }
}

void ChapterSel::ShowChapter() {
    // The old picture must be gone at once, or the tag lookup below could return it instead of the
    // new one.
    if (ChpExist) engine().DestroyImmediate(*ChpExist);
    ChpExist = nullptr;
    // Both limits are needed: count covers the catalogue and chapters.size() the pictures, and the
    // two lists may differ in length.
    if (index < 0 || index >= count || index >= static_cast<int32_t>(chapters.size())) {
        engine().log().Warn("chapters", "no chapter " + std::to_string(index) + " to show");
        return;
    }
    engine().Instantiate(chapters[index], {0, 0, 0});
    ChpExist = engine().FindWithTag("ChpExist");
    const Chapter& c = SV->svIn.chapters[index];
    if (chapName) {
        if (localizationManager)
            chapName->SetText(localizationManager->GetLocalizedValue(c.name));
        else
            chapName->SetText(c.name);
    }
}

// A chapter opens once every level of the one before it is won, the last one last.
void ChapterSel::ShowLock() {
    const bool open = index >= 0 && index < count && SV->svIn.chapters[index].avaliable;
    if (next) next->interactable = open;
    if (locker) locker->SetActive(!open);
    if (!lockText) return;
    lockText->SetText("");
    // Chapter 0 has no chapter before it, so there is no condition to describe.
    if (open || index < 1 || index >= count || !localizationManager) return;
    const auto levels = SV->svIn.chapters[index - 1].levels.size();
    std::string text = localizationManager->GetLocalizedValue("CHAPTER OPENS BY");
    text = FillIn(text, "level", std::to_string(levels));
    // For index 2 the levels counted are those of catalogue entry 1, and {chapter} becomes 2, that
    // entry's number when counting from one.
    lockText->SetText(FillIn(text, "chapter", std::to_string(index)));
}

void ChapterSel::NextChapter() {
    if (!SV) return;
    index += 1;
    // With count 3, a step from 1 lands on 2 and turns the forward button off; a further call
    // would give 3 and be pulled back to 2.
    const bool last = index >= count - 1;
    if (last) index = count - 1;
    if (nextChpt) nextChpt->interactable = !last;
    if (prevChpt) prevChpt->interactable = index > 0;
    ShowChapter();
    ShowLock();
}

void ChapterSel::PrevChapter() {
    if (!SV) return;
    index -= 1;
    const bool first = index <= 0;
    if (first) index = 0;
    if (prevChpt) prevChpt->interactable = !first;
    if (nextChpt) nextChpt->interactable = index < count - 1;
    ShowChapter();
    ShowLock();
}

void ChapterSel::Next() {
    if (!SV) return;
    Save& sv = SV->sv;
    sv.chapterSel = index;
    int32_t level = 0;
    if (index >= 0 && index < static_cast<int32_t>(sv.chapters.size())) {
        // There is no break, so the last available level in the list wins: with levels 0 and 1
        // open and 2 closed, level is 1. It stays 0 when none is open.
        for (const ProrgessLevel& l : sv.chapters[index].levels) {
            if (!l.avaliable) continue;
            level = l.id;
            Log(std::to_string(l.id) + "уровень доступен");
        }
    }
    sv.levelSel = level;
    SV->svSave();
    engine().LoadScene(kLevelScene);
}
