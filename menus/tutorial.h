#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/prefab.h"

namespace bp {
class Button;
}

// A series of slides shown one at a time, with previous, next and play buttons. Each slide is
// an object template cloned at the world origin; its root carries the tag "Slide".
class Tutorial final : public bp::Component {
  public:
    std::vector<bp::PrefabRef> slides;  // in showing order; scene-set
    int32_t index = 0;
    bp::Button* prev = nullptr;
    bp::Button* next = nullptr;
    bp::Button* play = nullptr;            // leaves the tutorial; its action is scene-set
    bp::GameObject* slideExist = nullptr;  // the slide now shown

    void Start() override;
    void Next();
    void Prev();

  private:
    void ShowSlide();
    void CloneSlide();
    int32_t last() const { return static_cast<int32_t>(slides.size()) - 1; }
};
