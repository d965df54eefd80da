/*
 * Builds a small tutorial scene with a chosen number of slides and steps through it by calling the
 * component directly, not by clicking. After each step the state of the three buttons and the name
 * of the shown slide are packed into one short string, so a whole walk can be written as a table.
 * Build must come first in each test, because it sets the pointer that the other helpers use.
 */
#include "menus/tutorial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/menu_test_util.h"
#include "scenes/ui_builder.h"

namespace {

// A row holds an action and the state expected after it. "start" calls nothing, so its row checks
// the scene as Build left it.
struct Step {
    const char* action;  // "start", "next" or "prev"
    const char* state;   // prev next play + slide name
};

// A tutorial of n slides ("Slide0".. with the tag "Slide") and its three buttons.
class TutorialTest : public menu_test::EngineFixture {
  protected:
    // The slides and buttons are handed to the component while the scene is being built, before
    // Enter runs the frame that starts it. Each slide's maker takes i by value, since it is called
    // after the loop has ended.
    void Build(int slides) {
        e.RegisterScene(2, "Tutorial", [this, slides](bp::Engine& eng) {
            bp::GameObject& canvas = bp::build::MakeCanvas(eng);
            tutorial = &eng.CreateObject("Tutorial").AddComponent<Tutorial>();
            for (int i = 0; i < slides; ++i)
                tutorial->slides.push_back(
                    bp::MakePrefab("Slide", [i](bp::Engine& x) -> bp::GameObject& {
                        bp::GameObject& root = x.CreateObject("Slide" + std::to_string(i));
                        root.SetTag("Slide");
                        x.CreateObject("Picture", &root);
                        return root;
                    }));
            auto button = [&](const char* name) {
                return &bp::build::MakeButton(eng, canvas, name, name, bp::build::kCenter, {0, 0},
                                              {100, 50}, {});
            };
            tutorial->prev = button("Prev");
            tutorial->next = button("Next");
            tutorial->play = button("Play");
        });
        Enter(2);
    }
    // prev, next, play interactable, and the slide shown.
    std::string State() const {
        // For example, "010 Slide0" means that only next is open and the first slide is shown.
        auto flag = [](const bp::Button* b) { return b->interactable ? '1' : '0'; };
        const bp::GameObject* shown = e.FindWithTag("Slide");
        return std::string{flag(tutorial->prev), flag(tutorial->next), flag(tutorial->play), ' '} +
               (shown ? shown->name() : "none");
    }
    void Run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            const std::string action = s.action;
            if (action == "next") tutorial->Next();
            if (action == "prev") tutorial->Prev();
            EXPECT_EQ(State(), s.state) << "after " << action;
        }
    }
    // Counts every tagged root in the scene, so an old slide left behind a new one is noticed.
    size_t SlidesInScene() const { return e.FindGameObjectsWithTag("Slide").size(); }

    Tutorial* tutorial = nullptr;
};

TEST_F(TutorialTest, ThreeSlidesStepWithTheButtonsFlags) {
    Build(3);
    Run({
        {"start", "010 Slide0"},
        {"next", "110 Slide1"},
        {"next", "101 Slide2"},
        {"next", "101 Slide2"},  // stays on the last
        {"prev", "111 Slide1"},  // play stays interactable once reached
        {"prev", "011 Slide0"},
        {"prev", "011 Slide0"},  // stays on the first
    });
    EXPECT_EQ(SlidesInScene(), 1u) << "each step replaces the slide at once";
    EXPECT_EQ(tutorial->index, 0);
}

TEST_F(TutorialTest, OneSlideOpensPlayOnlyAfterNext) {
    Build(1);
    // The only slide is both first and last: next has nowhere to go, yet it closes itself and
    // opens play, and prev afterwards does not undo that.
    Run({
        {"start", "010 Slide0"},
        {"next", "001 Slide0"},
        {"prev", "001 Slide0"},
    });
}

TEST_F(TutorialTest, AStepShowsTheSlideAfreshAtTheOrigin) {
    Build(2);
    bp::GameObject* first = tutorial->slideExist;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, e.FindWithTag("Slide"));
    // The id is kept because the object is replaced by the step, and a new object could be given
    // the same address as the old one.
    const uint64_t firstId = first->id();
    tutorial->Prev();  // on the first slide: the same slide again, a new clone
    ASSERT_NE(tutorial->slideExist, nullptr);
    EXPECT_NE(tutorial->slideExist->id(), firstId);
    EXPECT_EQ(tutorial->slideExist->name(), "Slide0");
    tutorial->Next();
    EXPECT_EQ(tutorial->slideExist->name(), "Slide1");
    const bp::Vec3 p = tutorial->slideExist->position();
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(tutorial->slideExist->rotation(), 0);
    EXPECT_EQ(SlidesInScene(), 1u);
}

}  // namespace
