#include "riding/lookup.h"

#include <charconv>

namespace riding {

bp::GameObject* FindTaggedEvenInactive(const bp::Engine& e, std::string_view tag) {
    if (bp::GameObject* o = e.FindWithTag(tag)) return o;
    for (const auto& o : e.objects())
        if (!o->destroyRequested() && o->CompareTag(tag)) return o.get();
    return nullptr;
}

std::string NumberText(float v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

}  // namespace riding
