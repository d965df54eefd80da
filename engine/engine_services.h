#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace bp {

class AdsSdk;
class AudioDevice;
class Clock;
class Device;
class Engine;
class GamesServices;
class Prefs;

// A service the engine holds by name only: it is deleted by the code that made it, which knows
// its class, so the engine needs none of the platform's or the SDKs' headers.
template <class T>
using ServicePtr = std::unique_ptr<T, void (*)(T*)>;

template <class T, class... Args>
ServicePtr<T> MakeService(Args&&... args) {
    return ServicePtr<T>(new T(std::forward<Args>(args)...), [](T* p) { delete p; });
}

// What the layers above the engine give it as it starts: the platform's devices (platform/)
// and the SDK stand-ins (sdk/). A maker fills the parts in turn; a part may use the ones made
// before it through the engine's accessors.
struct EngineServices {
    std::unique_ptr<AudioDevice> audio;
    ServicePtr<Prefs> prefs{nullptr, nullptr};
    ServicePtr<Device> device{nullptr, nullptr};
    ServicePtr<AdsSdk> ads{nullptr, nullptr};
    std::unique_ptr<GamesServices> games;
    ServicePtr<Clock> clock{nullptr, nullptr};
    // Each frame, after the main-thread tasks and before input: the SDK stand-ins' due events.
    std::function<void()> beforeInput;
    // A text field wants the system's text input (and a phone's keyboard), or gives it back.
    std::function<void(bool on)> textInput;
};

using ServicesMaker = void (*)(Engine&, EngineServices&);

// The services the game runs with: the platform's devices and the local SDK stand-ins
// (sdk/standard_services.cpp).
void StandardServices(Engine& engine, EngineServices& services);

}  // namespace bp
