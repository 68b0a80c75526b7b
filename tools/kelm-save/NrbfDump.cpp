/*
 * Turns a parsed NRBF document into JSON for printing. NrbfDump goes through the document's
 * objects once, in their order, and passes each class member and array element to Value.
 * References are written as ids and not followed, so a graph with cycles still ends and each
 * object appears once. The ordered JSON type keeps keys in the order they are added, so members
 * stay in the order the class lists them.
 */
#include "tools/kelm-save/NrbfDump.h"

#include <string>

namespace tools {
namespace {

using engine::NrbfObject;
using engine::NrbfPrimitive;
using engine::NrbfValue;

// Encodes one code point as UTF-8 in one to four bytes. The first byte carries the length mark and
// the highest bits, and each byte after it carries six more bits under the mark 0x80. For 0xE9 the
// second branch gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
std::string Utf8(std::uint32_t point) {
    std::string text;
    if (point < 0x80) {
        text += static_cast<char>(point);
    } else if (point < 0x800) {
        text += static_cast<char>(0xC0 | (point >> 6));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        // For 0x20AC the three bytes are 0xE0 | 2 = 0xE2, 0x80 | 2 = 0x82 and 0x80 | 0x2C = 0xAC.
        text += static_cast<char>(0xE0 | (point >> 12));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (point >> 18));
        text += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
    return text;
}

// The kind is settled first because only a primitive goes on to the second switch, where its type
// picks the accessor that reads it.
nlohmann::ordered_json Value(const NrbfValue& value) {
    switch (value.kind()) {
        case NrbfValue::Kind::Null:
            return nullptr;
        case NrbfValue::Kind::Reference:
            // Wrapped in an object so that a reference to object 7 cannot be taken for the number
            // 7.
            return {{"ref", value.ReferenceId()}};
        case NrbfValue::Kind::Primitive:
            break;
    }
    switch (value.type()) {
        case NrbfPrimitive::Boolean:
            return value.UnsignedBits() != 0;
        case NrbfPrimitive::Byte:
        case NrbfPrimitive::UInt16:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::UInt64:
            // Kept unsigned, so the largest UInt64 prints as 18446744073709551615 and not as -1.
            return value.UnsignedBits();
        case NrbfPrimitive::Char:
            return Utf8(static_cast<std::uint32_t>(value.UnsignedBits()));
        case NrbfPrimitive::Decimal:
            // Left as text, since a JSON floating-point number could not hold all the digits of a
            // decimal.
            return {{"Decimal", value.text()}};
        case NrbfPrimitive::Double:
        case NrbfPrimitive::Single:
            return value.FloatValue();
        case NrbfPrimitive::TimeSpan:
            // The raw signed value under its type's name, which sets it apart from a plain
            // integer; DateTime below is treated the same way.
            return {{"TimeSpan", value.SignedBits()}};
        case NrbfPrimitive::DateTime:
            return {{"DateTime", value.SignedBits()}};
        default:
            return value.SignedBits();
    }
}

}  // namespace

nlohmann::ordered_json NrbfDump(const engine::NrbfDocument& document) {
    nlohmann::ordered_json out;
    out["root"] = document.rootId;
    out["header"] = document.headerId;
    nlohmann::ordered_json libraries = nlohmann::ordered_json::object();
    // JSON keys are strings, so the numeric library id is turned into text here, while a class's
    // "library" entry holds it as a number.
    for (const auto& [id, name] : document.Libraries()) libraries[std::to_string(id)] = name;
    out["libraries"] = libraries;
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const NrbfObject& object : document.Objects()) {
        nlohmann::ordered_json entry;
        entry["id"] = object.id;
        switch (object.kind) {
            case NrbfObject::Kind::String:
                entry["string"] = object.text;
                break;
            case NrbfObject::Kind::Class: {
                // Relies on every object of kind Class carrying its class information.
                const auto& info = *object.classInfo;
                entry["class"] = info.name;
                if (info.libraryId) entry["library"] = *info.libraryId;
                nlohmann::ordered_json members = nlohmann::ordered_json::object();
                // Names and values are matched by position, so the object must hold at least as
                // many values as its class has member names.
                for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
                    members[info.memberNames[i]] = Value(object.values[i]);
                }
                entry["members"] = members;
                break;
            }
            case NrbfObject::Kind::Array: {
                entry["lengths"] = object.lengths;
                // Only these three shapes carry lower bounds of their own; for other arrays the
                // key is left out.
                if (object.shape == engine::NrbfArrayShape::SingleOffset ||
                    object.shape == engine::NrbfArrayShape::JaggedOffset ||
                    object.shape == engine::NrbfArrayShape::RectangularOffset) {
                    entry["lowerBounds"] = object.lowerBounds;
                }
                nlohmann::ordered_json elements = nlohmann::ordered_json::array();
                // The elements form one flat list whatever the number of dimensions, so a reader
                // needs "lengths" to split a rectangular array into rows.
                for (const NrbfValue& element : object.values) elements.push_back(Value(element));
                entry["elements"] = elements;
                break;
            }
        }
        objects.push_back(entry);
    }
    out["objects"] = objects;
    return out;
}

}  // namespace tools
