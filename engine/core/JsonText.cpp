#include "engine/core/JsonText.h"

#include <vector>

#include "engine/core/ContentError.h"

namespace engine {
namespace {

// Far above any content's nesting (a character's parts nest some 25 levels), and far below
// what would exhaust the stack of the readers that walk a document recursively.
constexpr std::size_t kMaxJsonDepth = 256;

struct TooDeep {};

// Follows the parse only to say where it failed: the library's own error carries a byte
// offset at best, and for an overflowing number not even that.
class WhereParseFails : public nlohmann::json_sax<Json> {
public:
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& name) override {
        levels_.back().key = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t offset, const std::string&,
                     const nlohmann::detail::exception& error) override {
        problem_ = error.what();
        offset_ = offset;
        return false;
    }

    std::string Path() const {
        std::string path;
        for (const Level& level : levels_)
            path += "/" + (level.array ? std::to_string(level.index) : level.key);
        return path;
    }
    // The library's words, with the line and column where it says none (an overflow).
    std::string Problem(const std::string& text) const {
        if (offset_ == 0 || problem_.find(" line ") != std::string::npos) return problem_;
        std::size_t line = 1;
        std::size_t column = 1;
        for (std::size_t i = 0; i + 1 < offset_ && i < text.size(); ++i) {
            column = text[i] == '\n' ? 1 : column + 1;
            if (text[i] == '\n') ++line;
        }
        return problem_ + " at line " + std::to_string(line) + ", column " + std::to_string(column);
    }

private:
    struct Level {
        bool array = false;
        std::size_t index = 0;  // elements of an array read whole so far
        std::string key;
    };
    bool Value() {
        if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
        return true;
    }
    bool Open(bool array) {
        levels_.push_back({array, 0, {}});
        if (levels_.size() <= kMaxJsonDepth) return true;
        levels_.pop_back();
        problem_ = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        offset_ = 0;
        return false;
    }
    bool Close() {
        levels_.pop_back();
        return Value();
    }

    std::vector<Level> levels_;
    std::string problem_;
    std::size_t offset_ = 0;
};

}  // namespace

Json ParseJsonText(const std::string& text, const std::string& source) {
    try {
        const Json::parser_callback_t depth = [](int level, Json::parse_event_t event, Json&) {
            const bool opens =
                event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
            if (opens && static_cast<std::size_t>(level) >= kMaxJsonDepth) throw TooDeep{};
            return true;
        };
        return Json::parse(text, depth);
    } catch (const TooDeep&) {
        WhereParseFails where;
        Json::sax_parse(text, &where);
        throw ContentError(source, where.Path(), where.Problem(text));
    } catch (const Json::parse_error& error) {
        // The text itself is broken: its line and column are the place, there is no value yet.
        throw ContentError(source, "", std::string("malformed JSON: ") + error.what());
    } catch (const Json::exception&) {
        // A value no type can hold: the path of that value.
        WhereParseFails where;
        Json::sax_parse(text, &where);
        throw ContentError(source, where.Path(), "malformed JSON: " + where.Problem(text));
    }
}

}  // namespace engine
