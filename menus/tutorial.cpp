/*
 * Shows one slide clone at a time: each press of next or previous destroys the current clone and
 * makes one from the template at the new index. Play starts disabled and is enabled on reaching
 * the last slide; going back leaves it enabled.
 */
#include "menus/tutorial.h"

#include "engine/engine.h"
#include "engine/ui.h"

void Tutorial::Start() {
    index = 0;
    if (slides.empty()) {
        engine().log().Warn("tutorial", "no slides are set; nothing is shown");
        return;
    }
    CloneSlide();
    if (prev) prev->interactable = false;
    if (play) play->interactable = false;
}

void Tutorial::Next() {
    if (slides.empty()) return;
    index += 1;
    // With a single slide, index goes from 0 to 1 and back to 0, which is also last(), so one
    // press enables play.
    if (index > last()) index = last();
    if (index == last()) {
        if (next) next->interactable = false;
        if (play) play->interactable = true;
    } else if (next) {
        next->interactable = true;
    }
    if (prev) prev->interactable = index != 0;
    ShowSlide();
}

void Tutorial::Prev() {
    if (slides.empty()) return;
    index -= 1;
    if (index < 0) index = 0;
    if (next) next->interactable = index != last();
    if (prev) prev->interactable = index != 0;
    ShowSlide();
}

void Tutorial::ShowSlide() {
    // The old slide must go first, because CloneSlide finds the new one by tag.
    if (slideExist && !slideExist->destroyed()) engine().DestroyImmediate(*slideExist);
    slideExist = nullptr;
    CloneSlide();
}

void Tutorial::CloneSlide() {
    engine().Instantiate(slides[static_cast<size_t>(index)], {0, 0, 0}, 0);
    slideExist = engine().FindWithTag("Slide");
    if (!slideExist)
        engine().log().Warn("tutorial",
                            "slide " + std::to_string(index) + " has no root tagged \"Slide\"");
}
