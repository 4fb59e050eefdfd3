/*
 * Writes a fight log as JSON and reads it back field by field. All reading goes through one
 * Reader: a failed check puts its text into the caller's error string and returns false, so checks
 * chain with && and || and the first failure ends the reading. The log is reset at the start and
 * filled along the way, so after a failure it holds whatever was read until then. The limits on
 * sizes and values are tested only when reading; writing takes the log as it is.
 */
#include "battle/BattleInputLog.h"

namespace {

using Json = nlohmann::json;

// An empty slot is written as its id alone, and any id below 0 becomes -1, so a slot with id -5
// comes back as -1.
nlohmann::ordered_json HeroJson(const LoggedHero& hero) {
    if (hero.id < 0) {
        return {{"id", -1}};
    }
    return {{"id", hero.id},
            {"level", hero.level},
            {"upgrade", hero.upgradeLevel},
            {"skills", hero.skillLevels},
            {"items", hero.items}};
}

// The kind is not written as such: the key beside "turn" tells Input which one to restore.
nlohmann::ordered_json InputJson(const LoggedInput& input) {
    switch (input.kind) {
        case LoggedInput::Kind::Skill:
            return {{"turn", input.turn}, {"skill", input.skill}, {"target", input.target}};
        case LoggedInput::Kind::Auto:
            return {{"turn", input.turn}, {"auto", input.on}};
        case LoggedInput::Kind::Surrender:
            return {{"turn", input.turn}, {"surrender", true}};
    }
    return {};
}

// Field readers that say which field failed.
class Reader {
public:
    // Keeps a reference, so the caller's string must outlive the reader.
    explicit Reader(std::string& error) : m_error(error) {}

    // `where` is put straight before the key, so it must bring its own dot: "inputs[3]." and
    // "turn" give "inputs[3].turn must be an integer".
    bool Int(const Json& object, const char* key, int& out, const std::string& where) {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_number_integer()) {
            return Fail(where + key + " must be an integer");
        }
        // Taken as 64 bits so that the range test comes before the narrowing to int: 5000000000 is
        // refused, not cut down to some other number.
        const auto value = it->get<std::int64_t>();
        if (value < -1'000'000 || value > 1'000'000) {
            return Fail(where + key + " is out of range");
        }
        out = static_cast<int>(value);
        return true;
    }
    bool Ints(const Json& object, const char* key, std::vector<int>& out, const std::string& where) {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_array() || it->size() > 64) {
            return Fail(where + key + " must be a list of at most 64 integers");
        }
        out.clear();
        for (const Json& entry : *it) {
            // Entries may go down to -1 and no lower, a tighter floor than Int has.
            if (!entry.is_number_integer() || entry.get<std::int64_t>() < -1 || entry.get<std::int64_t>() > 1'000'000) {
                return Fail(where + key + " must be a list of integers");
            }
            out.push_back(entry.get<int>());
        }
        return true;
    }
    bool Hero(const Json& json, LoggedHero& hero, const std::string& where) {
        if (!json.is_object()) {
            return Fail(where + " must be an object");
        }
        if (!Int(json, "id", hero.id, where + ".")) {
            return false;
        }
        // The other fields of an empty slot are not looked at. Resetting the hero makes every
        // empty slot compare equal, whatever negative id was read.
        if (hero.id < 0) {
            hero = LoggedHero{};
            return true;
        }
        return Int(json, "level", hero.level, where + ".") && Int(json, "upgrade", hero.upgradeLevel, where + ".") &&
               Ints(json, "skills", hero.skillLevels, where + ".") && Ints(json, "items", hero.items, where + ".");
    }
    bool Heroes(const Json& object, const char* key, std::vector<LoggedHero>& out) {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_array() || it->size() > BattleInputLog::MaxSquad) {
            return Fail(std::string(key) + " must be a list of at most " + std::to_string(BattleInputLog::MaxSquad) +
                        " heroes");
        }
        // The size was tested above, so an oversized list is refused before room is made for it.
        out.resize(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            if (!Hero((*it)[i], out[i], std::string(key) + "[" + std::to_string(i) + "]")) {
                return false;
            }
        }
        return true;
    }
    bool Input(const Json& json, LoggedInput& input, const std::string& where) {
        // Int has already set its own message when the turn is at fault; only a value that is no
        // object still needs one.
        if (!json.is_object() || !Int(json, "turn", input.turn, where + ".")) {
            return json.is_object() ? false : Fail(where + " must be an object");
        }
        // The order of the tests decides when keys are mixed: an entry with both "auto" and
        // "skill" is read as Auto. One with neither must be a skill, so {"turn": 3} fails on the
        // missing "skill".
        if (const auto it = json.find("auto"); it != json.end()) {
            if (!it->is_boolean()) {
                return Fail(where + ".auto must be true or false");
            }
            input.kind = LoggedInput::Kind::Auto;
            input.on = it->get<bool>();
            return true;
        }
        if (const auto it = json.find("surrender"); it != json.end()) {
            // Compares type and value together, so false, 1 and "true" are all refused.
            if (*it != true) {
                return Fail(where + ".surrender must be true");
            }
            input.kind = LoggedInput::Kind::Surrender;
            return true;
        }
        input.kind = LoggedInput::Kind::Skill;
        return Int(json, "skill", input.skill, where + ".") && Int(json, "target", input.target, where + ".");
    }

    bool Fail(std::string message) {
        m_error = std::move(message);
        return false;
    }

private:
    std::string& m_error;
};

}  // namespace

nlohmann::ordered_json ToJson(const BattleInputLog& log) {
    nlohmann::ordered_json squad = nlohmann::ordered_json::array();
    for (const LoggedHero& hero : log.squad) {
        squad.push_back(HeroJson(hero));
    }
    nlohmann::ordered_json opponent = nlohmann::ordered_json::array();
    for (const LoggedHero& hero : log.opponent) {
        opponent.push_back(HeroJson(hero));
    }
    nlohmann::ordered_json inputs = nlohmann::ordered_json::array();
    for (const LoggedInput& input : log.inputs) {
        inputs.push_back(InputJson(input));
    }
    return {{"version", BattleInputLog::CurrentVersion},
            {"content", log.contentVersion},
            {"seed", log.seed},
            {"room", log.arenaRoom},
            {"auto", log.autoAtStart},
            {"squad", std::move(squad)},
            {"opponent", std::move(opponent)},
            {"inputs", std::move(inputs)}};
}

bool BattleInputLogFromJson(const nlohmann::json& json, BattleInputLog& log, std::string& error) {
    Reader read(error);
    log = BattleInputLog{};
    if (!json.is_object()) {
        return read.Fail("a fight log must be an object");
    }
    int version = 0;
    // Fail replaces the message Int may have left, so a missing version and a wrong one read the
    // same.
    if (!read.Int(json, "version", version, "") || version != BattleInputLog::CurrentVersion) {
        return read.Fail("the fight log's version must be " + std::to_string(BattleInputLog::CurrentVersion));
    }
    const auto content = json.find("content");
    // Only the type and a length of up to 64 bytes are tested; whether this content is the one in
    // use is not compared here.
    if (content == json.end() || !content->is_string() || content->get_ref<const std::string&>().size() > 64) {
        return read.Fail("content must be the content version, a text");
    }
    log.contentVersion = content->get<std::string>();
    const auto seed = json.find("seed");
    // The parser gives the unsigned type to whole numbers from 0 up, so -1 and 5.0 both fail. The
    // bound itself is refused too: the highest seed read is 9007199254740991.
    if (seed == json.end() || !seed->is_number_unsigned() || seed->get<std::uint64_t>() >= BattleInputLog::MaxSeed) {
        return read.Fail("seed must be a whole number from 0 to 2^53");
    }
    log.seed = seed->get<std::uint64_t>();
    const auto automatic = json.find("auto");
    if (automatic == json.end() || !automatic->is_boolean()) {
        return read.Fail("auto must be true or false");
    }
    log.autoAtStart = automatic->get<bool>();
    // Stops at the first failure, whose message already names the field.
    if (!read.Int(json, "room", log.arenaRoom, "") || !read.Heroes(json, "squad", log.squad) ||
        !read.Heroes(json, "opponent", log.opponent)) {
        return false;
    }
    const auto inputs = json.find("inputs");
    if (inputs == json.end() || !inputs->is_array() || inputs->size() > BattleInputLog::MaxInputs) {
        return read.Fail("inputs must be a list of at most " + std::to_string(BattleInputLog::MaxInputs) + " inputs");
    }
    log.inputs.resize(inputs->size());
    // Entries keep their places in the list; their turn numbers are not checked against each
    // other.
    for (std::size_t i = 0; i < inputs->size(); ++i) {
        if (!read.Input((*inputs)[i], log.inputs[i], "inputs[" + std::to_string(i) + "]")) {
            return false;
        }
    }
    return true;
}
