#include "menus/server_setting.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "localization/localization_manager.h"
#include "platform/browser.h"
#include "platform/prefs.h"
#include "sdk/online_games_services.h"

namespace {

std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string ServerSetting::Running() const {
    const auto* online = dynamic_cast<const bp::OnlineGamesServices*>(&engine().games());
    return online ? online->server() : std::string();
}

void ServerSetting::Start() {
    if (!localization) localization = engine().FindComponentWithTag<LocalizationManager>("LocalizationManager");
    // A saved address waiting for the next start, else the server in use, wherever it came from.
    shown_ = engine().prefs().GetString(kPref);
    if (!engine().config().server.empty() || shown_.empty()) shown_ = Running();
    if (field) field->SetText(shown_);
    Update();
    // Hidden only now, once the labels in it have their texts.
    if (panel) panel->SetActive(false);
}

void ServerSetting::Update() {
    if (state && localization) state->SetText(StateLine());
}

void ServerSetting::Opened() {
    if (auto* online = dynamic_cast<bp::OnlineGamesServices*>(&engine().games())) online->CheckServer();
    Update();
}

void ServerSetting::EndEdit(const std::string& text) {
    const std::string address = Trimmed(text);
    notAnAddress_ = !address.empty() && !bp::IsServerUrl(address);
    // Left as shown, the server in use (perhaps the command line's) is not made the preference.
    if (notAnAddress_ || address == shown_) return;
    engine().prefs().SetString(kPref, address);
    shown_ = address.empty() ? bp::browser::PageOrigin() : address;
    if (field) field->SetText(shown_);
}

std::string ServerSetting::StateLine() const {
    const LocalizationManager& l = *localization;
    if (notAnAddress_) return l.GetLocalizedValue("SERVER NOT AN ADDRESS");
    // The command line's server comes first, and the preference waits for the next start; with
    // neither, a page talks to the server that serves it.
    const std::string running = Running();
    std::string chosen = running;
    if (engine().config().server.empty()) {
        chosen = engine().prefs().GetString(kPref);
        if (chosen.empty()) chosen = bp::browser::PageOrigin();
    }
    if (chosen != running) return l.GetLocalizedValue("SERVER NEXT START");
    const auto* online = dynamic_cast<const bp::OnlineGamesServices*>(&engine().games());
    if (!online) return l.GetLocalizedValue("SERVER NONE");
    const bp::OnlineGamesServices::State s = online->state();
    std::string line = l.GetLocalizedValue(!s.known ? "SERVER CONNECTING" : s.online ? "SERVER ONLINE" : "SERVER OFFLINE");
    if (s.queued > 0) line += ", " + l.GetLocalizedValue("SERVER QUEUED") + std::to_string(s.queued);
    if (s.refused > 0) line += ", " + l.GetLocalizedValue("SERVER REFUSED") + std::to_string(s.refused);
    return line;
}
