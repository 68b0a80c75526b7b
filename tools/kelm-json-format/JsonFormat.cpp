#include "tools/kelm-json-format/JsonFormat.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace tools {

namespace {

// A parsed value as the layout needs it. Scalars keep the text they were written with, so the
// layout never changes a number's digits or a string's escapes.
struct Node {
    enum class Kind : std::uint8_t { kLiteral, kNumber, kString, kObject, kArray };
    Kind kind = Kind::kLiteral;
    std::string_view text;               // a scalar's text as written
    std::vector<std::string_view> keys;  // an object's keys as written (quoted), one per child
    std::vector<Node> children;
};

// Walks the input to each string and number token in document order. The parser reports its
// values in that order too, so the n-th string or number it reports is the n-th token here;
// that gives the exact text, which the parser's values (doubles, unescaped strings) do not keep.
class TokenCursor {
public:
    explicit TokenCursor(std::string_view text) : text_(text) {}

    std::string_view Next() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '"') {
                const std::size_t start = pos_++;
                while (pos_ < text_.size() && text_[pos_] != '"') {
                    pos_ += text_[pos_] == '\\' ? 2 : 1;
                }
                pos_ = std::min(pos_ + 1, text_.size());
                return text_.substr(start, pos_ - start);
            }
            if (c == '-' || (c >= '0' && c <= '9')) {
                const std::size_t start = pos_;
                while (pos_ < text_.size() && IsNumberChar(text_[pos_])) {
                    ++pos_;
                }
                return text_.substr(start, pos_ - start);
            }
            ++pos_;  // whitespace, punctuation, or a letter of true, false and null
        }
        return {};
    }

private:
    static bool IsNumberChar(char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// Builds the Node tree from the parser's events; remembers the first fault's position.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit TreeBuilder(std::string_view text) : tokens_(text) {}

    bool null() override { return Add(Node::Kind::kLiteral, "null"); }
    bool boolean(bool value) override { return Add(Node::Kind::kLiteral, value ? "true" : "false"); }
    bool number_integer(number_integer_t /*value*/) override { return AddToken(Node::Kind::kNumber); }
    bool number_unsigned(number_unsigned_t /*value*/) override { return AddToken(Node::Kind::kNumber); }
    bool number_float(number_float_t /*value*/, const string_t& /*text*/) override {
        return AddToken(Node::Kind::kNumber);
    }
    bool string(string_t& /*value*/) override { return AddToken(Node::Kind::kString); }
    bool binary(binary_t& /*value*/) override { return false; }  // JSON text has no binary values
    bool start_object(std::size_t /*elements*/) override { return Open(Node::Kind::kObject); }
    bool key(string_t& /*value*/) override {
        open_.back().keys.push_back(tokens_.Next());
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t /*elements*/) override { return Open(Node::Kind::kArray); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string& /*lastToken*/,
                     const nlohmann::detail::exception& error) override {
        errorPosition_ = position;
        errorText_ = error.what();
        return false;
    }

    Node TakeRoot() { return std::move(root_); }
    std::size_t ErrorPosition() const { return errorPosition_; }
    const std::string& ErrorText() const { return errorText_; }

private:
    bool AddToken(Node::Kind kind) { return Add(kind, tokens_.Next()); }

    bool Add(Node::Kind kind, std::string_view text) {
        Node node;
        node.kind = kind;
        node.text = text;
        Place(std::move(node));
        return true;
    }

    bool Open(Node::Kind kind) {
        Node node;
        node.kind = kind;
        open_.push_back(std::move(node));
        return true;
    }

    bool Close() {
        Node node = std::move(open_.back());
        open_.pop_back();
        Place(std::move(node));
        return true;
    }

    void Place(Node node) {
        if (open_.empty()) {
            root_ = std::move(node);
        } else {
            open_.back().children.push_back(std::move(node));
        }
    }

    TokenCursor tokens_;
    std::vector<Node> open_;  // the objects and arrays not yet closed, outermost first
    Node root_;
    std::size_t errorPosition_ = 0;
    std::string errorText_;
};

// Columns a scalar takes: its UTF-8 code points.
std::size_t Width(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

bool IsScalar(const Node& node) {
    return node.kind != Node::Kind::kObject && node.kind != Node::Kind::kArray;
}

class Printer {
public:
    std::string Take() { return std::move(out_); }

    // Writes node at the current position, which is column `column` of a line indented by
    // `indent`; `trail` columns (a comma) follow it on its last line.
    void Write(const Node& node, std::size_t indent, std::size_t column, std::size_t trail) {
        if (IsScalar(node)) {
            out_ += node.text;
        } else if (node.children.empty()) {
            out_ += node.kind == Node::Kind::kObject ? "{}" : "[]";
        } else if (node.kind == Node::Kind::kArray && FitsOnOneLine(node, column, trail)) {
            out_ += '[';
            for (std::size_t i = 0; i < node.children.size(); ++i) {
                out_ += i == 0 ? "" : ", ";
                out_ += node.children[i].text;
            }
            out_ += ']';
        } else {
            const bool object = node.kind == Node::Kind::kObject;
            out_ += object ? "{\n" : "[\n";
            const std::size_t inner = indent + 2;
            for (std::size_t i = 0; i < node.children.size(); ++i) {
                out_.append(inner, ' ');
                std::size_t at = inner;
                if (object) {
                    out_ += node.keys[i];
                    out_ += ": ";
                    at += Width(node.keys[i]) + 2;
                }
                const bool last = i + 1 == node.children.size();
                Write(node.children[i], inner, at, last ? 0 : 1);
                out_ += last ? "\n" : ",\n";
            }
            out_.append(indent, ' ');
            out_ += object ? '}' : ']';
        }
    }

private:
    // A vector, a colour or a quaternion stays on one line whatever its digits; any other
    // array of scalars does when the whole line fits.
    static bool FitsOnOneLine(const Node& array, std::size_t column, std::size_t trail) {
        if (!std::all_of(array.children.begin(), array.children.end(), IsScalar)) {
            return false;
        }
        const bool numbers = std::all_of(array.children.begin(), array.children.end(),
                                         [](const Node& child) { return child.kind == Node::Kind::kNumber; });
        if (numbers && array.children.size() <= 4) {
            return true;
        }
        std::size_t width = column + 2 + trail + 2 * (array.children.size() - 1);
        for (const Node& child : array.children) {
            width += Width(child.text);
        }
        return width <= kJsonLineWidth;
    }

    std::string out_;
};

// The library's message less its prefix ("[json.exception...] parse error at line 1, column 2: ").
std::string Reason(const std::string& what) {
    const std::size_t at = what.find("parse error");
    const std::size_t colon = at == std::string::npos ? std::string::npos : what.find(": ", at);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

JsonFormatResult FormatJson(std::string_view input) {
    JsonFormatResult result;
    TreeBuilder builder(input);
    if (!nlohmann::json::sax_parse(input.begin(), input.end(), &builder)) {
        // The position counts the characters read, the faulty one included.
        const std::size_t fault =
            std::min(builder.ErrorPosition() == 0 ? 0 : builder.ErrorPosition() - 1, input.size());
        const std::string_view before = input.substr(0, fault);
        const std::size_t lineStart = before.rfind('\n');
        result.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        result.column = 1 + fault - (lineStart == std::string_view::npos ? 0 : lineStart + 1);
        result.error = Reason(builder.ErrorText());
        return result;
    }
    Printer printer;
    printer.Write(builder.TakeRoot(), 0, 0, 0);
    result.text = printer.Take();
    result.text += '\n';
    result.ok = true;
    return result;
}

}  // namespace tools
