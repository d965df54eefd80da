#include "menus/server_setting.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "localization/localization_manager.h"
#include "platform/prefs.h"
#include "sdk/online_games_services.h"

namespace {

std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

void ServerSetting::Start() {
    if (!localization) localization = engine().FindComponentWithTag<LocalizationManager>("LocalizationManager");
    if (field) field->SetText(engine().prefs().GetString(kPref));
    Update();
    // Hidden only now, once the labels in it have their texts.
    if (panel) panel->SetActive(false);
}

void ServerSetting::Update() {
    if (state && localization) state->SetText(StateLine());
}

void ServerSetting::EndEdit(const std::string& text) {
    const std::string address = Trimmed(text);
    notAnAddress_ = !address.empty() && !bp::IsServerUrl(address);
    if (notAnAddress_) return;
    engine().prefs().SetString(kPref, address);
    if (field) field->SetText(address);
}

std::string ServerSetting::StateLine() const {
    const LocalizationManager& l = *localization;
    if (notAnAddress_) return l.GetLocalizedValue("SERVER NOT AN ADDRESS");
    // The command line's server comes first, and the preference waits for the next start.
    std::string running;
    const auto* online = dynamic_cast<const bp::OnlineGamesServices*>(&engine().games());
    if (online) running = online->server();
    const std::string chosen = engine().config().server.empty() ? engine().prefs().GetString(kPref) : running;
    if (chosen != running) return l.GetLocalizedValue("SERVER NEXT START");
    if (!online) return l.GetLocalizedValue("SERVER NONE");
    const bp::OnlineGamesServices::State s = online->state();
    std::string line = l.GetLocalizedValue(s.online ? "SERVER ONLINE" : "SERVER OFFLINE");
    if (s.queued > 0) line += ", " + l.GetLocalizedValue("SERVER QUEUED") + std::to_string(s.queued);
    if (s.refused > 0) line += ", " + l.GetLocalizedValue("SERVER REFUSED") + std::to_string(s.refused);
    return line;
}
