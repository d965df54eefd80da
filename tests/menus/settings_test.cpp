/*
 * Drives the settings screen through a real engine and checks where each choice lands: the record
 * in memory, the save file or the device's preference file. A test writes a record first if it
 * needs one, enters scene 1, clicks or types, then compares the controls with those three places.
 * Volumes, switches and the name reach the save file when the screen is left, a difficulty step
 * writes it at once, and the pad and ghost choices go to the preferences instead. The last test
 * needs no scene and reads the ghost preference through a Prefs object of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "menus/diff.h"
#include "menus/menu_test_util.h"
#include "menus/settings_canvas.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "riding/pad_setting.h"
#include "run/ghost_setting.h"
#include "scenes/scenes.h"
#include "support/temp_dir.h"

namespace {

// The game's settings screen (1) with the main menu (0) to go back to.
class SettingsTest : public menu_test::EngineFixture {
  protected:
    SettingsTest() {
        // Leaving settings loads scene 0, so it has to be registered even though no test here
        // looks at the menu itself.
        e.RegisterScene(0, "MainMenu", bp::BuildMainMenuScene);
        e.RegisterScene(1, "Settings", bp::BuildSettingsScene);
    }
    // The named object must be in the active scene and carry a T; the expectations print the name
    // when it is not so. The reference points into the loaded scene, so look the control up again
    // after each Enter.
    template <class T>
    T& Get(const char* name) {
        bp::GameObject* o = e.Find(name);
        EXPECT_NE(o, nullptr) << name;
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    // The text is only queued by PushText and reaches the focused field in the frame that follows,
    // so click the field before calling this.
    void Type(const std::string& s) {
        e.input().PushText(s);
        Frames(1);
    }
};

// No record is written first, so what the controls show here is what the game starts with when
// there is no save file. The sliders count in tenths: a volume of 0.7 stands at 7.
TEST_F(SettingsTest, AFirstStartShowsEverythingOnBothVolumesAt7AndTheDefaultName) {
    Enter(1);
    EXPECT_TRUE(Get<bp::Toggle>("SoundToggle").isOn());
    EXPECT_TRUE(Get<bp::Toggle>("MusicToggle").isOn());
    EXPECT_TRUE(Get<bp::Toggle>("VibraToggle").isOn());
    EXPECT_EQ(Get<bp::Slider>("MusicSlider").value(), 7);
    EXPECT_EQ(Get<bp::Slider>("SoundSlider").value(), 7);
    EXPECT_EQ(Get<bp::Text>("NamePlaceholder").text(), "Player");
    EXPECT_EQ(Get<bp::Text>("DiffValue").text(), "5");
    EXPECT_FLOAT_EQ(Save()->sv.musicVolume, 0.7f);
}

TEST_F(SettingsTest, TheControlsShowTheRecordAndFillingThemKeepsIt) {
    // Apart from the music switch, each value differs from the first-start record, so a control
    // that ignored the file would show up.
    WriteRecord(Record([](::Save& s) {
        s.soundsOn = false;
        s.vibraOn = false;
        s.musicVolume = 0.3f;
        s.soundsVolume = 0;
        s.name = "Rider";
    }));
    Enter(1);
    EXPECT_FALSE(Get<bp::Toggle>("SoundToggle").isOn());
    EXPECT_TRUE(Get<bp::Toggle>("MusicToggle").isOn());
    EXPECT_FALSE(Get<bp::Toggle>("VibraToggle").isOn());
    EXPECT_EQ(Get<bp::Slider>("MusicSlider").value(), 3);
    EXPECT_EQ(Get<bp::Slider>("SoundSlider").value(), 0);
    EXPECT_EQ(Get<bp::Text>("NamePlaceholder").text(), "Rider");
    const ::Save& s = Save()->sv;
    EXPECT_FALSE(s.soundsOn);
    EXPECT_FALSE(s.vibraOn);
    EXPECT_FLOAT_EQ(s.musicVolume, 0.3f) << "the setter ran with the value just read";
    EXPECT_EQ(s.soundsVolume, 0);
    // The log line proves that filling the slider really called the setter. Without it the checks
    // above would also pass if no setter had run at all.
    EXPECT_TRUE(e.log().Contains("sv new volume 0.3"));
}

TEST_F(SettingsTest, ControlsChangeTheRecordInMemoryAndBackSavesIt) {
    Enter(1);
    bp::Slider& music = Get<bp::Slider>("MusicSlider");
    // The third tick sets the slider to 3, which the record holds as 0.3.
    Click(*e.Find("MusicSliderTick3"));
    EXPECT_EQ(music.value(), 3);
    EXPECT_FLOAT_EQ(Save()->sv.musicVolume, 0.3f);
    Click(*e.Find("VibraToggle"));
    EXPECT_FALSE(Save()->sv.vibraOn);

    Click(*e.Find("NameField"));
    Type("Bo");
    PressKey(bp::Key::Return);
    Frames(1);
    EXPECT_EQ(Save()->sv.name, "Player") << "two letters are not a name";
    // The two Backspaces, a frame apart, remove the refused letters should the field still hold
    // them, so that the entry is "Bob" and not "BoBob".
    Click(*e.Find("NameField"));
    PressKey(bp::Key::Backspace);
    Frames(1);
    PressKey(bp::Key::Backspace);
    Frames(1);
    Type("Bob");
    PressKey(bp::Key::Return);
    Frames(1);
    EXPECT_EQ(Save()->sv.name, "Bob");
    // This test wrote no record, so a missing file is enough to show that none of the changes so
    // far was saved.
    EXPECT_FALSE(OnDisk()) << "the setters change the record in memory only";

    Click(*e.Find("BackButton"));
    Frames(1);
    EXPECT_EQ(e.activeSceneIndex(), 0);
    const ::Save s = Disk();
    EXPECT_FLOAT_EQ(s.musicVolume, 0.3f);
    EXPECT_FALSE(s.vibraOn);
    EXPECT_EQ(s.name, "Bob");
}

// Controls, the marks that turn text around or hide it, and ill-formed bytes never reach a name.
TEST_F(SettingsTest, TheNameFieldRefusesControlAndDirectionCharacters) {
    Enter(1);
    Click(*e.Find("NameField"));
    // The literal is cut into pieces because a hex escape swallows each hex digit after it: \x7f
    // followed directly by B would be read as one longer escape. The last two bytes form a valid
    // character outside ASCII, which must survive, so the filter cannot simply drop high bytes.
    Type("A\x7f" "B\xe2\x80\xae" "C\xe2\x80\x8f" "\xe9" "D\xc2\x85" "\xe2\x81\xa6" "\xd0\x96");
    PressKey(bp::Key::Return);
    Frames(1);
    EXPECT_EQ(Save()->sv.name, "ABCD\xd0\x96");
}

// The name field asks for the system's text input (a phone's keyboard) only while it is typed
// into; Escape there ends the typing and keeps the screen, and the next Escape leaves it.
TEST_F(SettingsTest, TheNameFieldHoldsTextInputOnlyWhileFocused) {
    Enter(1);
    const bp::Device& device = e.device();
    EXPECT_FALSE(device.textInputActive());
    auto& field = Get<bp::InputField>("NameField");

    Click(*e.Find("NameField"));
    EXPECT_TRUE(field.focused());
    EXPECT_TRUE(device.textInputActive());
    // Three letters are enough for a name, so the record can show that Escape handed the text
    // over.
    Type("Ann");
    PressKey(bp::Key::Escape);
    Frames(1);
    EXPECT_FALSE(field.focused());
    EXPECT_FALSE(device.textInputActive());
    EXPECT_EQ(e.activeSceneIndex(), 1) << "Escape in the field stays on the screen";
    EXPECT_EQ(Save()->sv.name, "Ann") << "the typing ended as with Return";

    Click(*e.Find("NameField"));
    EXPECT_TRUE(device.textInputActive());
    Click(*e.Find("SoundToggle"));  // a press elsewhere ends the typing too
    EXPECT_FALSE(field.focused());
    EXPECT_FALSE(device.textInputActive());

    Click(*e.Find("NameField"));
    Click(*e.Find("BackButton"));  // leaving with the field focused gives the keyboard back
    Frames(1);
    EXPECT_EQ(e.activeSceneIndex(), 0);
    EXPECT_FALSE(device.textInputActive());

    Enter(1);
    PressKey(bp::Key::Escape);
    Frames(1);
    EXPECT_EQ(e.activeSceneIndex(), 0) << "with no field focused Escape is the back key";
}

// Size goes from Medium to Large on the first plus and the other two change nothing; two steps
// down then pass Medium and end at Small.
TEST_F(SettingsTest, ThePadSideAndSizeArePreferencesKeptAtOnce) {
    Enter(1);
    EXPECT_FALSE(Get<bp::Toggle>("PadsSideToggle").isOn());
    EXPECT_EQ(Get<bp::Text>("PadSizeValue").text(), "Medium");
    Click(*e.Find("PadsSideToggle"));
    EXPECT_TRUE(pad_setting::Swapped(e.prefs()));
    for (int i = 0; i < 3; ++i) Click(*e.Find("PadSizePlus"));
    EXPECT_EQ(pad_setting::PadSize(e.prefs()), pad_setting::Size::Large) << "stops at the largest";
    EXPECT_EQ(Get<bp::Text>("PadSizeValue").text(), "Large");
    Click(*e.Find("PadSizeMinus"));
    Click(*e.Find("PadSizeMinus"));
    EXPECT_EQ(Get<bp::Text>("PadSizeValue").text(), "Small");
    // This has to be checked before the next Enter, because leaving settings writes the save file.
    EXPECT_FALSE(OnDisk()) << "the save file is not where these live";
    Enter(1);
    EXPECT_TRUE(Get<bp::Toggle>("PadsSideToggle").isOn());
    EXPECT_EQ(Get<bp::Text>("PadSizeValue").text(), "Small");
}

// The back key itself saves nothing, but a player who leaves settings with it keeps the settings.
TEST_F(SettingsTest, LeavingByTheBackKeyKeepsTheSettings) {
    Enter(1);
    Click(*e.Find("MusicSliderTick3"));
    Click(*e.Find("SoundToggle"));
    // Nothing is on disk yet, so the file read below can only come from leaving the screen.
    EXPECT_FALSE(OnDisk());
    PressKey(bp::Key::Escape);
    Frames(1);
    ASSERT_EQ(e.activeSceneIndex(), 0);
    const ::Save s = Disk();
    EXPECT_FLOAT_EQ(s.musicVolume, 0.3f);
    EXPECT_FALSE(s.soundsOn);
}

TEST_F(SettingsTest, DifficultyStepsStayBetween1And5AndSaveAtOnce) {
    struct Case {
        int from;
        bool plus;
        int to;
    };
    // The first and third cases step past an end and must keep the value; the others move by one,
    // such as 3 to 4 or 3 to 2.
    for (const Case c : {Case{5, true, 5}, Case{4, true, 5}, Case{1, false, 1}, Case{2, false, 1},
                         Case{3, true, 4}, Case{3, false, 2}}) {
        SCOPED_TRACE(std::to_string(c.from) + (c.plus ? " plus" : " minus"));
        Enter(0);  // leaving settings saves, so the record is written with no settings open
        WriteRecord(Record([&](::Save& s) { s.difficulty = c.from; }));
        Enter(1);
        EXPECT_EQ(Get<bp::Text>("DiffValue").text(), std::to_string(c.from));
        Save()->sv.coins = 9;  // shows that the whole record was written
        Click(*e.Find(c.plus ? "DiffPlus" : "DiffMinus"));
        EXPECT_EQ(Save()->sv.difficulty, c.to);
        EXPECT_EQ(Get<bp::Text>("DiffValue").text(), std::to_string(c.to));
        // The file is read while settings are still open, so the write must come from the step
        // itself. For 5 plus the difficulty is 5 before and after, and only the coins, 0 in the
        // file written above, tell the two records apart.
        const ::Save s = Disk();
        EXPECT_EQ(s.difficulty, c.to);
        EXPECT_EQ(s.coins, 9) << "saved even when the step changed nothing";
    }
}

}  // namespace

namespace {

// The ghost choice is a preference of the device: it shows the stored value, each step changes
// the preference file at once and stops at either end, and the save file keeps its fields (no
// ghost key in it).
TEST_F(SettingsTest, TheGhostChoiceIsAPreferenceKeptAtOnce) {
    Enter(1);
    EXPECT_EQ(Get<bp::Text>("GhostsValue").text(), "Both") << "both ghosts ride unless chosen otherwise";
    // Each pair is the label on the screen and the word in the preference file. Off comes twice
    // because the fourth minus must stay at the end and not wrap round to Both.
    const std::pair<const char*, const char*> steps[] = {
        {"World", "world"}, {"Mine", "own"}, {"Off", "none"}, {"Off", "none"}};
    for (const auto& [shown, stored] : steps) {
        Click(*e.Find("GhostsMinus"));
        Frames(1);
        EXPECT_EQ(Get<bp::Text>("GhostsValue").text(), shown);
        // The file itself is read, not the Prefs object, which would give the new value even if it
        // had not been written yet. The search expects one space after the colon.
        std::string prefs;
        ASSERT_TRUE(bp::ReadFile(e.prefs().path(), &prefs));
        EXPECT_NE(prefs.find(std::string(R"("Ghosts": ")") + stored + "\""), std::string::npos) << prefs;
    }
    Click(*e.Find("BackButton"));
    Frames(1);
    std::string file;
    ASSERT_TRUE(bp::ReadFile(SavePath(), &file));
    // A key that the record type does not know would be lost in reading and writing it back, so
    // the two texts would differ. A file that cannot be decrypted gives an empty text and fails
    // too.
    EXPECT_EQ(Crypto::Decrypt(file).value_or(""), SaveToJson(Disk())) << "the record's own fields only";
    Enter(1);
    EXPECT_EQ(Get<bp::Text>("GhostsValue").text(), "Off");
    // One step up from Off is Own, the reverse of the order walked above.
    Click(*e.Find("GhostsPlus"));
    EXPECT_EQ(ghost_setting::Get(e.prefs()), ghost_setting::Choice::Own);
}

// The earlier on/off switch's values read as the choices they meant; anything else as both.
TEST(GhostSetting, ReadsEveryStoredValue) {
    test_support::TempDir dir;
    bp::Log log;
    // Declared after the directory and the log, so it is destroyed before both of them.
    bp::Prefs prefs(dir.At("prefs.json"), log);
    using C = ghost_setting::Choice;
    const std::pair<const char*, C> cases[] = {{"none", C::None}, {"own", C::Own},   {"world", C::World},
                                               {"both", C::Both}, {"off", C::None},  {"on", C::Both},
                                               {"", C::Both},     {"ghosts", C::Both}};
    for (const auto& [stored, choice] : cases) {
        prefs.SetString(ghost_setting::kKey, stored);
        EXPECT_EQ(ghost_setting::Get(prefs), choice) << stored;
    }
    // Step holds at both ends instead of wrapping round.
    EXPECT_EQ(ghost_setting::Step(C::Both, 1), C::Both);
    EXPECT_EQ(ghost_setting::Step(C::None, -1), C::None);
}

}  // namespace
