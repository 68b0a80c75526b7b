#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/serial/NrbfFormat.h"

namespace engine {

// One member value or array element of a deserialised graph: a null, an inline primitive, or a
// reference to an object of the document by its object id (objects written inline in the stream
// are entered in the document and referenced in the same way).
class NrbfValue {
public:
    enum class Kind : std::uint8_t { Null, Primitive, Reference };

    NrbfValue() = default;

    static NrbfValue Null() { return {}; }
    static NrbfValue Reference(std::int32_t objectId);
    static NrbfValue Boolean(bool value);
    static NrbfValue Int32(std::int32_t value);
    // Signed integers (SByte, Int16, Int32, Int64, TimeSpan, DateTime).
    static NrbfValue Signed(NrbfPrimitive type, std::int64_t value);
    // Unsigned integers (Byte, UInt16, UInt32, UInt64) and Char (a Unicode code point).
    static NrbfValue Unsigned(NrbfPrimitive type, std::uint64_t value);
    static NrbfValue Double(double value);
    static NrbfValue Single(float value);
    // Decimal, kept as the invariant-culture text the format stores ("1.5").
    static NrbfValue Decimal(std::string text);

    Kind kind() const { return kind_; }
    // Primitive type for Kind::Primitive; None otherwise.
    NrbfPrimitive type() const { return type_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsReference() const { return kind_ == Kind::Reference; }
    bool IsPrimitive() const { return kind_ == Kind::Primitive; }

    // The referenced object id; only meaningful when IsReference().
    std::int32_t ReferenceId() const { return static_cast<std::int32_t>(bits_); }

    // Typed reads: a value only when the value is a primitive of exactly that type.
    std::optional<bool> AsBoolean() const;
    std::optional<std::int32_t> AsInt32() const;

    // Raw reads of a primitive, whatever its integer type: signed types sign-extended.
    std::int64_t SignedBits() const { return static_cast<std::int64_t>(bits_); }
    std::uint64_t UnsignedBits() const { return bits_; }
    // Double and Single values (Single widened).
    double FloatValue() const;
    // Decimal text; empty for other types.
    const std::string& text() const { return text_; }

    bool operator==(const NrbfValue&) const = default;

private:
    Kind kind_ = Kind::Null;
    NrbfPrimitive type_ = NrbfPrimitive::None;
    // Integers (two's complement, sign-extended), booleans, code points, float bit patterns
    // (a Single's 32 bits in the low half), or a reference's object id.
    std::uint64_t bits_ = 0;
    std::string text_;
};

}  // namespace engine
