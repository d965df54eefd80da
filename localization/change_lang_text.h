#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <exception>
#include <iterator>
#include <vector>

#include "engine/component.h"

// A callback of LocalizationManager::OnLanguageChanged: an operation of a component, with no
// arguments and no result. It is the pair (component, operation) rather than a bare function,
// so that the same pair can be found again and removed.
class ChangeLangText final {
public:
    template <class T>
        requires std::derived_from<T, bp::Component>
    ChangeLangText(T& owner, void (T::*operation)())
        : owner_(&owner), operation_(static_cast<void (bp::Component::*)()>(operation)) {}

    void operator()() const { (owner_->*operation_)(); }
    bp::Component& owner() const { return *owner_; }
    bool operator==(const ChangeLangText& other) const {
        return owner_ == other.owner_ && operation_ == other.operation_;
    }

private:
    bp::Component* owner_;
    void (bp::Component::*operation_)();
};

// Callbacks added and removed by identity, run in the order they were added.
class LanguageChangedEvent final {
public:
    void Add(ChangeLangText callback) { callbacks_.push_back(callback); }
    // Removes the most recently added equal callback; nothing when there is none.
    void Remove(const ChangeLangText& callback) {
        const auto it = std::find(callbacks_.rbegin(), callbacks_.rend(), callback);
        if (it != callbacks_.rend()) callbacks_.erase(std::next(it).base());
    }
    bool Contains(const ChangeLangText& callback) const {
        return std::find(callbacks_.begin(), callbacks_.end(), callback) != callbacks_.end();
    }
    size_t size() const { return callbacks_.size(); }

    // Runs the callbacks as they stood when the call began, skipping any that an earlier one
    // removed (its component may be gone). onError(callback, exception) hears what one throws;
    // the rest still run.
    template <class OnError>
    void Invoke(OnError&& onError) const {
        const std::vector<ChangeLangText> snapshot = callbacks_;
        for (const ChangeLangText& cb : snapshot) {
            if (!Contains(cb)) continue;
            try {
                cb();
            } catch (const std::exception& e) {
                onError(cb, e);
            }
        }
    }

private:
    std::vector<ChangeLangText> callbacks_;
};
