#pragma once

#include <optional>
#include <set>

#include "data/save.h"
#include "engine/component.h"

namespace bp {
class GameObject;
class Text;
}  // namespace bp

// How the save file has fared this session, on an object that survives scene loads (tag
// "SaveStatus"; a second one brought by a later scene removes itself), and the notice telling
// the player that progress could not be loaded or saved. The notice never blocks play: it
// shows for a few seconds over everything, lets every press through and stands where it covers
// no word, control or small picture of the scene under it (an edge first). Each cause shows once
// until a save succeeds again.
class SaveStatus final : public bp::Component {
  public:
    enum class Problem {
        LoadUnreadable,  // the file is there but cannot be read; it is left untouched
        LoadDamaged,     // the file holds no record; it is kept aside
        SaveNoSpace,
        SaveNotAllowed,
        SaveInTheWay,
        SaveFailed,      // any other write failure
        SaveLocked,      // nothing is written over a file that could not be read
        GhostUnusable,   // a level's best run could not be used; it is kept aside
    };

    bp::GameObject* panel = nullptr;  // shown while the notice is; set by the scene services
    bp::Text* title = nullptr;        // what happened; set by the scene services
    bp::Text* notice = nullptr;       // why, and what the player can do; set likewise
    // The file could not be read at a load: nothing is written over it until the game restarts.
    bool fileLocked = false;
    // The record the last save could not write, until a save succeeds: the next scene's save
    // component goes on with it instead of the older file.
    std::optional<Save> unsaved;

    static constexpr float kShowSeconds = 5;  // real time, so a frozen ride counts too

    void Awake() override;
    void Update() override;

    // Shows the notice for p, unless p has been shown since the last good save.
    void Report(Problem p);
    void SaveSucceeded();
    bool showing() const { return shownAt_ >= 0; }

  private:
    // Moves the notice to the first free spot: along the top edge from the middle out, then
    // the bottom, right and left edges, then anywhere; the top middle when nothing is free.
    void Place();

    std::set<Problem> shown_;
    double shownAt_ = -1;  // unscaled time the notice appeared; negative when hidden
};
