#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/crypto.h"
#include "data/save_json.h"
#include "data/save_system.h"
#include "platform/ads_sdk.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

namespace run_test {

// A fresh directory named after the running test, removed with everything in it.
class TempDir final {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "run";
        for (char& c : name)
            if (c == '/') c = '_';
        std::string pattern = (std::filesystem::temp_directory_path() /
                               ("bp_run_" + name + "_" + std::to_string(::getpid()) + "_XXXXXX"))
                                  .string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
        EXPECT_FALSE(path_.empty()) << "cannot make a temporary directory";
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string At(const std::string& name) const { return bp::JoinPath(path_, name); }

private:
    std::string path_;
};

// The first-start record as the save file holds it.
inline constexpr const char* kFirstStart =
    R"({"chapterSel":0,"levelSel":0,"difficulty":5,"adsCount":0,"lastRewAds":"","name":"Player",)"
    R"("suitSel":0,"bikeSel":3,"score":0,"coins":0,"bestScore":0,"musicOn":true,"musicVolume":0.7,)"
    R"("soundsOn":true,"soundsVolume":0.7,"vibraOn":true,"gotBikes":[3],"gotSuits":[0],"chapters":[]})";

inline ::Save FirstStart() { return *SaveFromJson(kFirstStart); }

// `n` level entries, the first `won` of them won with the given best scores (or 0) and every
// entry unlocked.
inline std::vector<ProrgessLevel> Levels(int n, int won, std::vector<int32_t> best = {}) {
    std::vector<ProrgessLevel> out;
    for (int i = 0; i < n; ++i) {
        ProrgessLevel l;
        l.id = i;
        l.avaliable = true;
        l.pass = i < won;
        l.maxScore = i < static_cast<int>(best.size()) ? best[i] : 0;
        out.push_back(l);
    }
    return out;
}

inline ProrgessChapter Progress(int id, bool open, std::vector<ProrgessLevel> levels) {
    ProrgessChapter c;
    c.id = id;
    c.avaliable = open;
    c.levels = std::move(levels);
    return c;
}

// A real engine over a temporary data directory (English texts, short advert latency).
class EngineFixture : public ::testing::Test {
protected:
    static bp::EngineConfig Config(const std::string& dataDir) {
        bp::EngineConfig c;
        c.screenWidth = 1280;
        c.screenHeight = 720;
        c.dataDir = dataDir;
        c.assetsDir = BP_SOURCE_ASSETS_DIR;
        c.language = "en";
        return c;
    }
    EngineFixture() : e(Config(dir.path())) {
        e.log().SetEcho(false);
        e.log().SetCapture(true);
        e.ads().latencySeconds = 0.01f;
        e.ads().closeDelaySeconds = 0.05f;
    }

    SaveSystem* Save() const {
        bp::GameObject* o = e.FindWithTag("SaveSystem");
        return o ? o->GetComponent<SaveSystem>() : nullptr;
    }
    template <class T>
    T* Component(const std::string& objectName) const {
        bp::GameObject* o = e.Find(objectName);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Loads a scene and runs the frame that starts it.
    void Enter(int index) {
        e.LoadSceneImmediate(index);
        e.Frame(1.0f / 60);
        ASSERT_EQ(e.activeSceneIndex(), index);
    }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) e.Frame(dt);
    }

    std::string SavePath() const { return dir.At(SaveSystem::kFileName); }
    std::optional<std::string> DiskJson() const {
        std::string text;
        if (!bp::ReadFile(SavePath(), &text)) return std::nullopt;
        return Crypto::Decrypt(text);
    }
    ::Save Disk() const {
        const auto json = DiskJson();
        if (!json) {
            ADD_FAILURE() << "no readable save file at " << SavePath();
            return {};
        }
        auto s = SaveFromJson(*json);
        if (!s) ADD_FAILURE() << "save file is not a record: " << *json;
        return s.value_or(::Save{});
    }
    void WriteRecord(const ::Save& record) {
        const auto text = Crypto::Encrypt(SaveToJson(record));
        ASSERT_TRUE(text);
        std::string error;
        ASSERT_TRUE(bp::WriteFileAtomic(SavePath(), *text, &error)) << error;
    }
    static ::Save Record(const std::function<void(::Save&)>& change = {}) {
        ::Save s = FirstStart();
        if (change) change(s);
        return s;
    }

    // Presses and releases a pointer on the centre of a UI object (two frames).
    void Click(const std::string& objectName) {
        bp::GameObject* o = e.Find(objectName);
        ASSERT_TRUE(o) << objectName;
        const bp::Vec2 p = o->GetComponent<bp::UiRect>()->ScreenRect().Center();
        e.input().PushPointer(7, bp::PointerPhase::Down, p);
        e.Frame(1.0f / 60);
        e.input().PushPointer(7, bp::PointerPhase::Up, p);
        e.Frame(1.0f / 60);
    }
    void PressKey(bp::Key k) {
        e.input().PushKeyDown(k);
        e.Frame(1.0f / 60);
        e.input().PushKeyUp(k);
    }

    // The sprites of the live objects with a tag.
    std::vector<std::string> SpritesTagged(const std::string& tag) const {
        std::vector<std::string> out;
        for (bp::GameObject* o : e.FindGameObjectsWithTag(tag))
            if (auto* s = o->GetComponent<bp::SpriteRenderer>()) out.push_back(s->sprite);
        return out;
    }
    // Log lines that contain `part`, in order.
    std::vector<std::string> LogWith(const std::string& part) {
        std::vector<std::string> out;
        for (const auto& l : e.log().Lines())
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }

    TempDir dir;
    bp::Engine e;
};

}  // namespace run_test
