/*
 * Finds a scene object by tag, asking the engine first and then scanning its whole object list,
 * and formats floats for log lines.
 */
#include "riding/lookup.h"

#include "engine/number_text.h"

namespace riding {

bp::GameObject* FindTaggedEvenInactive(const bp::Engine& e, std::string_view tag) {
    if (bp::GameObject* o = e.FindWithTag(tag)) return o;
    for (const auto& o : e.objects())
        if (!o->destroyRequested() && o->CompareTag(tag)) return o.get();
    return nullptr;
}

std::string NumberText(float v) { return bp::ShortestFloatText(v); }

}  // namespace riding
