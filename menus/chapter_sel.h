#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/save.h"
#include "engine/component.h"
#include "engine/prefab.h"

namespace bp {
class Button;
class GameObject;
class Text;
}  // namespace bp
class LocalizationManager;
class SaveSystem;

// The chapter screen: shows one chapter picture with its name, browses the chapters, locks
// the ones not open yet and enters the shown one. Its start also opens a chapter once every
// level of the one before it has been won.
class ChapterSel final : public bp::Component {
public:
    std::string key;  // scene-set; unused here
    LocalizationManager* localizationManager = nullptr;
    SaveSystem* SV = nullptr;
    std::vector<bp::PrefabRef> chapters;  // one picture per catalogue chapter, tagged "ChpExist"
    bp::GameObject* ChpExist = nullptr;   // the picture shown now
    bp::Button* next = nullptr;           // enters the shown chapter
    bp::Button* nextChpt = nullptr;
    bp::Button* prevChpt = nullptr;
    int32_t index = 0;  // catalogue index of the shown chapter
    int32_t count = 0;  // catalogue chapters
    bool nextChapter = false;
    // The record's chapter progress as it was at start. The level lists are copies: nothing
    // changes them while this screen is up.
    std::vector<ProrgessChapter> chaptersClone;
    bp::Text* chapName = nullptr;
    bp::GameObject* locker = nullptr;  // lock over a chapter that is not open
    bp::Text* lockText = nullptr;      // what opens a locked chapter; scene-set

    static constexpr int kLevelScene = 5;

    void Start() override;
    void NextChapter();
    void PrevChapter();
    void Next();

private:
    void TakeSnapshot();
    void UnlockScan();
    void ShowChapter();  // picture and name of chapter `index`
    void ShowLock();     // the enter button, the lock and what opens the chapter
    void Log(const std::string& line);
};
