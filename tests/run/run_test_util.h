/*
 * Gives ride tests a real engine over a temporary data directory and helpers to build, store and
 * read back save records. A test usually shapes a record with Record, stores it with WriteRecord,
 * loads a scene with Enter, steps it with Frames and compares the outcome through Disk. Save looks
 * at the record held in memory while Disk reads the file, so the two differ until the game saves.
 */
#pragma once

#include "tests/support/input.h"
#include "tests/support/temp_dir.h"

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
#include "sdk/ads_sdk.h"
#include "platform/device.h"
#include "engine/engine.h"
#include "engine/sprite_renderer.h"
#include "engine/ui.h"

namespace run_test {

using test_support::TempDir;

using test_support::kFirstStart;

// The parsed optional is dereferenced unchecked, so kFirstStart must stay a readable record.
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
        // The score does not depend on `won`: Levels(3, 1, {500, 300}) passes entry 0 alone, yet
        // entry 1 has a best of 300 and entry 2 has 0.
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
        return test_support::EngineConfigFor(dataDir);
    }
    EngineFixture() : e(Config(dir.path())) {
        e.log().SetEcho(false);
        e.log().SetCapture(true);
        // The latency is shorter than one frame of 1/60 s (0.0167 s), and the close delay is about
        // three frames.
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
        // A fatal assertion leaves Enter but not the calling test, which goes on to its next
        // statement.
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
        // Failures are recorded with ADD_FAILURE because ASSERT macros need a void function. The
        // caller gets a default record and carries on in a test already marked as failed.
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
        // Calling an empty std::function would throw, so Record() without a change returns the
        // first-start record as it is.
        if (change) change(s);
        return s;
    }

    // Presses and releases a pointer on the centre of a UI object (two frames).
    void Click(const std::string& objectName) {
        bp::GameObject* o = e.Find(objectName);
        ASSERT_TRUE(o) << objectName;
        test_support::Click(e, *o, 7);
    }
    void PressKey(bp::Key k) { test_support::PressKey(e, k); }

    // The sprites of the live objects with a tag.
    std::vector<std::string> SpritesTagged(const std::string& tag) const {
        std::vector<std::string> out;
        // Objects without a renderer are skipped, so the list can be shorter than the number of
        // tagged objects.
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

    // Must stay declared before the engine: members are built in this order and destroyed in
    // reverse, and the engine's configuration takes its path.
    TempDir dir;
    bp::Engine e;
};

}  // namespace run_test
