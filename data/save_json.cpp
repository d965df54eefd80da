/*
 * Turns the player's record into one line of JSON and back. Writing builds an ordered JSON tree
 * and dumps it. Both reading functions go through ReadRecord, which parses the text and lets one
 * Reader walk the fields into a new Save. Whether a list for problems is handed over decides the
 * mode: without it the first problem ends the reading, with it problems are collected and the rest
 * still loads. Keys are spelled out once for writing and once for reading, and the two must stay
 * in step.
 */
#include "data/save_json.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/number_text.h"

namespace {

using Json = nlohmann::ordered_json;

// The double whose shortest text is the float's shortest text, so that 0.7f is written as
// 0.7 and not as 0.699999988079071.
double ShortestDouble(float f) {
    // A NaN or infinity would be written as null and make the whole record unreadable.
    if (!std::isfinite(f)) return 0.0;
    return std::strtod(bp::ShortestFloatText(f).c_str(), nullptr);
}

// The key strings must match those in Reader::LevelEntry letter for letter, "avaliable" included.
// A missing key is no error when reading, so a key changed on one side only would silently bring
// back the default value.
Json LevelJson(const ProrgessLevel& l) {
    Json j;
    j["id"] = l.id;
    j["avaliable"] = l.avaliable;
    j["pass"] = l.pass;
    j["maxScore"] = l.maxScore;
    return j;
}

Json ChapterJson(const ProrgessChapter& c) {
    Json j;
    j["id"] = c.id;
    j["name"] = c.name;
    j["avaliable"] = c.avaliable;
    j["pass"] = c.pass;
    // Starts as an array because a default Json is null: a chapter without levels would otherwise
    // be written as null, which Reader::List refuses.
    Json levels = Json::array();
    for (const auto& l : c.levels) levels.push_back(LevelJson(l));
    j["levels"] = std::move(levels);
    return j;
}

// Reads typed fields out of a JSON object. Strict, it stops at the first problem; lenient, a
// field with a problem keeps the new record's value and the problem is listed.
class Reader final {
  public:
    Reader(std::string* error, std::vector<std::string>* defaulted)
        : error_(error), defaulted_(defaulted) {}
    bool ok() const { return ok_; }

    // Takes a whole number that fits int32_t: 500 and 500.0 both give 500, while 0.5 and "500"
    // fail. On failure `out` is left as it was, which is how lenient reading keeps the default.
    void Int(const Json& v, const std::string& where, int32_t& out) {
        if (v.is_number_float()) {
            // 500.0 is a whole number written another way.
            const double d = v.get<double>();
            // The range is tested on the double first, as casting a value outside int32_t is
            // undefined behaviour.
            if (std::isfinite(d) && d == std::trunc(d) &&
                d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max()) {
                out = static_cast<int32_t>(d);
                return;
            }
        }
        if (!v.is_number_integer()) return Fail(where + " is not a whole number");
        // The parser keeps non-negative integers as unsigned and negative ones as signed, so each
        // is compared in its own type before narrowing. 3000000000 takes this branch and is out of
        // range; -5 goes on to the signed check below.
        if (v.is_number_unsigned()) {
            const auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                return Fail(where + " is out of range");
            out = static_cast<int32_t>(u);
            return;
        }
        const auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
            return Fail(where + " is out of range");
        out = static_cast<int32_t>(i);
    }
    void Float(const Json& v, const std::string& where, float& out) {
        if (!v.is_number()) return Fail(where + " is not a number");
        const double d = v.get<double>();
        // Tested before narrowing: 1e300 is a valid double but does not fit a float.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return Fail(where + " is out of range");
        out = static_cast<float>(d);
    }
    void Bool(const Json& v, const std::string& where, bool& out) {
        if (!v.is_boolean()) return Fail(where + " is not true or false");
        out = v.get<bool>();
    }
    void Text(const Json& v, const std::string& where, std::string& out) {
        if (!v.is_string()) return Fail(where + " is not a text");
        out = v.get<std::string>();
    }
    void LevelEntry(const Json& v, const std::string& where, ProrgessLevel& out) {
        if (!Object(v, where)) return;
        Field(v, where, "id", out.id, &Reader::Int);
        Field(v, where, "avaliable", out.avaliable, &Reader::Bool);
        Field(v, where, "pass", out.pass, &Reader::Bool);
        Field(v, where, "maxScore", out.maxScore, &Reader::Int);
    }
    void ChapterEntry(const Json& v, const std::string& where, ProrgessChapter& out) {
        if (!Object(v, where)) return;
        Field(v, where, "id", out.id, &Reader::Int);
        Field(v, where, "name", out.name, &Reader::Text);
        Field(v, where, "avaliable", out.avaliable, &Reader::Bool);
        Field(v, where, "pass", out.pass, &Reader::Bool);
        Field(v, where, "levels", out.levels, &Reader::List<ProrgessLevel, &Reader::LevelEntry>);
    }
    // Replaces the list with one item per array element, each read in place by Item into a fresh
    // default. In strict mode ok_ ends the loop after the first bad item, and ReadRecord then
    // throws the half-filled list away with the record.
    template <class T, void (Reader::*Item)(const Json&, const std::string&, T&)>
    void List(const Json& v, const std::string& where, std::vector<T>& out) {
        if (!v.is_array()) return Fail(where + " is not a list");
        out.clear();
        out.reserve(v.size());
        for (size_t i = 0; i < v.size() && ok_; ++i) {
            // Item returns nothing, so a grown problem list is how a bad element is noticed. Read
            // leniently, [1, "x", 2] as gotBikes gives {1, 2} and the problem "gotBikes[1] is not
            // a whole number".
            const size_t problems = defaulted_ ? defaulted_->size() : 0;
            out.emplace_back();
            (this->*Item)(v[i], where + "[" + std::to_string(i) + "]", out.back());
            // A bad id means nothing and is dropped; a bad progress entry stays, as a blank
            // one, so that the entries after it keep their positions.
            if constexpr (std::is_same_v<T, int32_t>)
                if (defaulted_ && defaulted_->size() != problems) out.pop_back();
        }
    }

    bool Object(const Json& v, const std::string& where) {
        if (v.is_object()) return true;
        Fail(where.empty() ? "the text is not a JSON object" : where + " is not an object");
        return false;
    }
    // A present key sets its field; a missing one keeps it.
    template <class T>
    void Field(const Json& obj, const std::string& where, const char* key, T& out,
               void (Reader::*read)(const Json&, const std::string&, T&)) {
        // Once strict reading has failed, the remaining Field calls do nothing, so callers need
        // not check after each one.
        if (!ok_) return;
        const auto it = obj.find(key);
        if (it == obj.end()) return;
        (this->*read)(*it, where.empty() ? key : where + "." + key, out);
    }

    // The two modes part here. Lenient reading lists the problem and leaves ok_ true; strict
    // reading clears ok_ and keeps only the first reason. Messages begin with the field's path and
    // a space, and ReadSaveText relies on that: it looks for a leading "name " to put in the
    // default name.
    void Fail(std::string what) {
        if (defaulted_) return defaulted_->push_back(std::move(what));
        if (!ok_) return;
        ok_ = false;
        if (error_) *error_ = std::move(what);
    }

  private:
    // Neither pointer is owned, and either may be null.
    std::string* error_;
    std::vector<std::string>* defaulted_;  // lenient when set
    bool ok_ = true;
};

}  // namespace

// Assignment order becomes the key order of the text, since ordered_json keeps keys as inserted. A
// field added to Save needs a line here and one in ReadRecord.
std::string SaveToJson(const Save& s) {
    Json j;
    j["chapterSel"] = s.chapterSel;
    j["levelSel"] = s.levelSel;
    j["difficulty"] = s.difficulty;
    j["adsCount"] = s.adsCount;
    j["lastRewAds"] = s.lastRewAds;
    j["name"] = s.name;
    j["suitSel"] = s.suitSel;
    j["bikeSel"] = s.bikeSel;
    j["score"] = s.score;
    j["coins"] = s.coins;
    j["bestScore"] = s.bestScore;
    j["musicOn"] = s.musicOn;
    j["musicVolume"] = ShortestDouble(s.musicVolume);
    j["soundsOn"] = s.soundsOn;
    j["soundsVolume"] = ShortestDouble(s.soundsVolume);
    j["vibraOn"] = s.vibraOn;
    j["gotBikes"] = s.gotBikes;
    j["gotSuits"] = s.gotSuits;
    Json chapters = Json::array();
    for (const auto& c : s.chapters) chapters.push_back(ChapterJson(c));
    j["chapters"] = std::move(chapters);
    // A name cut in the middle of a character must not make the save throw.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

// Text that does not parse or is not an object fails in both modes with the reason in *error; past
// that point only strict reading writes *error.
std::optional<Save> ReadRecord(std::string_view text, std::string* error,
                               std::vector<std::string>* defaulted) {
    Json doc;
    try {
        doc = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        if (error) *error = std::string("not JSON: ") + e.what();
        return std::nullopt;
    }
    if (!doc.is_object()) {
        if (error) *error = "the text is not a JSON object";
        return std::nullopt;
    }
    Reader r(error, defaulted);
    // Starts from a default Save, so the text {} gives a record of default values and not a
    // failure.
    Save s;
    const std::string top;
    r.Field(doc, top, "chapterSel", s.chapterSel, &Reader::Int);
    r.Field(doc, top, "levelSel", s.levelSel, &Reader::Int);
    r.Field(doc, top, "difficulty", s.difficulty, &Reader::Int);
    r.Field(doc, top, "adsCount", s.adsCount, &Reader::Int);
    r.Field(doc, top, "lastRewAds", s.lastRewAds, &Reader::Text);
    r.Field(doc, top, "name", s.name, &Reader::Text);
    r.Field(doc, top, "suitSel", s.suitSel, &Reader::Int);
    r.Field(doc, top, "bikeSel", s.bikeSel, &Reader::Int);
    r.Field(doc, top, "score", s.score, &Reader::Int);
    r.Field(doc, top, "coins", s.coins, &Reader::Int);
    r.Field(doc, top, "bestScore", s.bestScore, &Reader::Int);
    r.Field(doc, top, "musicOn", s.musicOn, &Reader::Bool);
    r.Field(doc, top, "musicVolume", s.musicVolume, &Reader::Float);
    r.Field(doc, top, "soundsOn", s.soundsOn, &Reader::Bool);
    r.Field(doc, top, "soundsVolume", s.soundsVolume, &Reader::Float);
    r.Field(doc, top, "vibraOn", s.vibraOn, &Reader::Bool);
    r.Field(doc, top, "gotBikes", s.gotBikes, &Reader::List<int32_t, &Reader::Int>);
    r.Field(doc, top, "gotSuits", s.gotSuits, &Reader::List<int32_t, &Reader::Int>);
    r.Field(doc, top, "chapters", s.chapters,
            &Reader::List<ProrgessChapter, &Reader::ChapterEntry>);
    // In lenient mode ok() stays true, so the record is returned however many problems were
    // listed.
    if (!r.ok()) return std::nullopt;
    return s;
}

}  // namespace

std::optional<Save> SaveFromJson(std::string_view text, std::string* error) {
    return ReadRecord(text, error, nullptr);
}

std::optional<Save> SaveFromJsonLenient(std::string_view text, std::vector<std::string>* defaulted,
                                        std::string* error) {
    // A null list would switch ReadRecord to strict, so a caller who does not want the problems
    // still gets lenient reading through this one.
    std::vector<std::string> ignored;
    return ReadRecord(text, error, defaulted ? defaulted : &ignored);
}

std::string FloatText(float value) { return bp::ShortestFloatText(value); }
