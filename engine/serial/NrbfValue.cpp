/*
 * Builds and reads the tagged values that the serialiser passes around. Numbers, flags and
 * references all end up in the same 64 bits, with the kind and primitive type saying how to read
 * them back, while a decimal is held as text. Defaulted equality therefore compares floats by bit
 * pattern: a NaN equals an identical NaN, and 0.0 differs from -0.0.
 */
#include "engine/serial/NrbfValue.h"

#include <bit>

namespace engine {

NrbfValue NrbfValue::Reference(std::int32_t objectId) {
    NrbfValue value;
    value.kind_ = Kind::Reference;
    // Widened through int64 so that a negative id is sign-extended; ReferenceId() keeps the low 32
    // bits and gets the same id back.
    value.bits_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(objectId));
    return value;
}

NrbfValue NrbfValue::Boolean(bool flag) {
    return Unsigned(NrbfPrimitive::Boolean, flag ? 1 : 0);
}

NrbfValue NrbfValue::Int32(std::int32_t number) {
    return Signed(NrbfPrimitive::Int32, number);
}

NrbfValue NrbfValue::Signed(NrbfPrimitive type, std::int64_t number) {
    NrbfValue value;
    value.kind_ = Kind::Primitive;
    value.type_ = type;
    value.bits_ = static_cast<std::uint64_t>(number);
    return value;
}

NrbfValue NrbfValue::Unsigned(NrbfPrimitive type, std::uint64_t number) {
    NrbfValue value;
    value.kind_ = Kind::Primitive;
    value.type_ = type;
    value.bits_ = number;
    return value;
}

NrbfValue NrbfValue::Double(double number) {
    return Unsigned(NrbfPrimitive::Double, std::bit_cast<std::uint64_t>(number));
}

NrbfValue NrbfValue::Single(float number) {
    return Unsigned(NrbfPrimitive::Single, std::bit_cast<std::uint32_t>(number));
}

NrbfValue NrbfValue::Decimal(std::string text) {
    NrbfValue value;
    value.kind_ = Kind::Primitive;
    value.type_ = NrbfPrimitive::Decimal;
    value.text_ = std::move(text);
    return value;
}

std::optional<bool> NrbfValue::AsBoolean() const {
    if (kind_ != Kind::Primitive || type_ != NrbfPrimitive::Boolean) return std::nullopt;
    return bits_ != 0;
}

std::optional<std::int32_t> NrbfValue::AsInt32() const {
    if (kind_ != Kind::Primitive || type_ != NrbfPrimitive::Int32) return std::nullopt;
    return static_cast<std::int32_t>(bits_);
}

double NrbfValue::FloatValue() const {
    if (type_ == NrbfPrimitive::Double) return std::bit_cast<double>(bits_);
    // The pattern sits in the low 32 bits, so it is narrowed before the cast; the return then
    // widens the float to double.
    if (type_ == NrbfPrimitive::Single) return std::bit_cast<float>(static_cast<std::uint32_t>(bits_));
    return 0.0;
}

}  // namespace engine
