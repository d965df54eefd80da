#pragma once

#include <cstdint>

#include "engine/component.h"

class SaveSystem;
namespace bp {
class Text;
}

// The free-play difficulty selector: two buttons step it between 1 and 5 and save at once.
class Diff final : public bp::Component {
  public:
    SaveSystem* SV = nullptr;  // found on start (tag "SaveSystem")
    bp::Text* text = nullptr;  // shows the difficulty

    static constexpr int32_t kMin = 1;
    static constexpr int32_t kMax = 5;

    void Start() override;
    void diffPlus();
    void diffMinus();

  private:
    void Show();
};
