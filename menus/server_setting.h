#pragma once

#include <string>

#include "engine/component.h"

namespace bp {
class GameObject;
class InputField;
class Text;
}  // namespace bp
class LocalizationManager;

// The score server setting: the "Server" preference, edited in its field and used from the
// next start (a --server on the command line comes before it), and a line saying how the games
// service stands: connecting, online or offline, with the reports queued and refused, or no
// server at all. The field shows the server in use until another is saved.
class ServerSetting final : public bp::Component {
  public:
    static constexpr const char* kPref = "Server";

    LocalizationManager* localization = nullptr;  // found by tag when not set
    bp::GameObject* panel = nullptr;              // the box it stands in, hidden on start
    bp::InputField* field = nullptr;
    bp::Text* state = nullptr;

    void Start() override;
    void Update() override;  // the state line follows the service
    // The box was opened: the server is asked whether it is there.
    void Opened();
    // The field's end of editing: an http:// or https:// address, or nothing for no server.
    void EndEdit(const std::string& text);

    std::string StateLine() const;

  private:
    // The server the service talks to; empty for the local one.
    std::string Running() const;

    bool notAnAddress_ = false;  // the last text entered was refused
    std::string shown_;          // what the field was given
};
