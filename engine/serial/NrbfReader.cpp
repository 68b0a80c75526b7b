/*
 * Parses a byte span into an NrbfDocument in one forward pass and reports a malformed stream as an
 * error text with an offset. Run reads the header and hands each top-level record to Library or
 * Object; Object reads its members or elements through Values and ValueRecord, which call Object
 * again for objects written inline. The helpers share one read position and the running counts
 * checked against the limits. References and library ids may point forward, so they are collected
 * and checked after the last record, while class metadata must come before its use.
 */
#include "engine/serial/NrbfReader.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Carries a fault from any parsing depth up to NrbfReader::Read. The offset stays separate from
// the message because Read puts it into the text and also returns it as a number.
struct ParseFailure {
    std::size_t offset;
    std::string message;
};

// Byte size of a fixed-size primitive, 0 for the variable-size ones (Char, Decimal).
std::size_t FixedSize(NrbfPrimitive type) {
    switch (type) {
        case NrbfPrimitive::Boolean:
        case NrbfPrimitive::Byte:
        case NrbfPrimitive::SByte:
            return 1;
        case NrbfPrimitive::Int16:
        case NrbfPrimitive::UInt16:
            return 2;
        case NrbfPrimitive::Int32:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::Single:
            return 4;
        case NrbfPrimitive::Double:
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::UInt64:
        case NrbfPrimitive::TimeSpan:
        case NrbfPrimitive::DateTime:
            return 8;
        default:
            // NeedPrimitives raises this 0 to a minimum of one byte per element.
            return 0;
    }
}

// The records that define an object with an id of its own. Object sends a type it has no case for
// to SingleArray, so callers must ask here first.
bool IsObjectRecord(NrbfRecordType type) {
    switch (type) {
        case NrbfRecordType::ClassWithId:
        case NrbfRecordType::SystemClassWithMembers:
        case NrbfRecordType::ClassWithMembers:
        case NrbfRecordType::SystemClassWithMembersAndTypes:
        case NrbfRecordType::ClassWithMembersAndTypes:
        case NrbfRecordType::BinaryObjectString:
        case NrbfRecordType::BinaryArray:
        case NrbfRecordType::ArraySinglePrimitive:
        case NrbfRecordType::ArraySingleObject:
        case NrbfRecordType::ArraySingleString:
            return true;
        default:
            return false;
    }
}

// Takes the raw byte so that an unknown tag can still be shown: 9 gives "MemberReference record",
// 30 gives "unknown record type 30".
std::string RecordName(std::uint8_t byte) {
    const char* name = NrbfRecordTypeName(static_cast<NrbfRecordType>(byte));
    if (std::string_view{name} == "unknown") return "unknown record type " + std::to_string(byte);
    return std::string{name} + " record";
}

// Good for a single Run, which moves the document out. The bytes, limits and schema are held by
// view or reference and must outlive the parser.
class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const NrbfLimits& limits, const NrbfSchema& schema)
        : bytes_(bytes), limits_(limits), schema_(schema) {}

    NrbfDocument Run() {
        // Checked before the first byte is read, so an oversized stream costs no parsing.
        if (bytes_.size() > limits_.maxBytes) {
            Fail(0, "stream of " + std::to_string(bytes_.size()) + " bytes exceeds the limit of " +
                        std::to_string(limits_.maxBytes));
        }
        if (bytes_.empty()) Fail(0, "empty stream");
        if (U8() != static_cast<std::uint8_t>(NrbfRecordType::SerializedStreamHeader)) {
            Fail(0, "stream does not start with a serialisation header");
        }
        // The tag takes byte 0 and the four 32-bit fields start at 1, 5, 9 and 13. That is why a
        // version fault is reported at offset 9 and a missing root at offset 1.
        doc_.rootId = I32();
        doc_.headerId = I32();
        doc_.majorVersion = I32();
        doc_.minorVersion = I32();
        if (doc_.majorVersion != 1 || doc_.minorVersion != 0) {
            Fail(9, "format version " + std::to_string(doc_.majorVersion) + "." +
                        std::to_string(doc_.minorVersion) + " is not 1.0");
        }
        for (;;) {
            if (pos_ >= bytes_.size()) Fail(pos_, "stream ends before the message end record");
            // The offset of the record's tag byte, passed down so that errors about the record as
            // a whole point at its start.
            const std::size_t at = pos_;
            const std::uint8_t byte = U8();
            const auto type = static_cast<NrbfRecordType>(byte);
            if (type == NrbfRecordType::MessageEnd) break;
            if (type == NrbfRecordType::BinaryLibrary) {
                Library(at);
            } else if (IsObjectRecord(type)) {
                // A top-level object has depth 1; ValueRecord adds one for each level of inline
                // nesting.
                Object(type, at, 1);
            } else {
                Fail(at, "unexpected " + RecordName(byte) + " at the top level");
            }
        }
        if (pos_ != bytes_.size()) {
            Fail(pos_, std::to_string(bytes_.size() - pos_) + " bytes after the message end");
        }
        // An object may be referenced before its record appears, and cycles are possible, so
        // references can be judged only when the whole stream has been read.
        for (const auto& [id, at] : references_) {
            if (doc_.Find(id) == nullptr) {
                Fail(at, "reference to object id " + std::to_string(id) + ", which the stream never defines");
            }
        }
        // A class record may likewise name a library whose own record comes later.
        for (const auto& [id, at] : libraryUses_) {
            if (!doc_.HasLibrary(id)) {
                Fail(at, "library id " + std::to_string(id) + " is never defined");
            }
        }
        if (doc_.Root() == nullptr) {
            Fail(1, "root object id " + std::to_string(doc_.rootId) + " is never defined");
        }
        // The explicit move is needed because doc_ is a member; a plain return would copy the
        // whole document.
        return std::move(doc_);
    }

private:
    // Being noreturn, it lets callers go on as if the tested condition held, and lets Primitive
    // end in a call to it without returning a value.
    [[noreturn]] void Fail(std::size_t at, std::string message) {
        throw ParseFailure{at, std::move(message)};
    }

    // Cannot wrap below zero: pos_ moves forward only after the bytes have been found to be there.
    std::size_t Left() const { return bytes_.size() - pos_; }

    void Need(std::size_t count, const char* what) {
        // Compares with what is left instead of adding count to pos_, a sum that could overflow
        // for a huge count.
        if (count > Left()) {
            Fail(pos_, std::string{what} + " needs " + std::to_string(count) + " bytes, " +
                           std::to_string(Left()) + " left in the stream");
        }
    }

    // Reads an unsigned little-endian integer of up to eight bytes, whatever the host's byte
    // order: the bytes 2C 01 give 0x012C, which is 300.
    std::uint64_t Little(std::size_t count, const char* what) {
        Need(count, what);
        std::uint64_t value = 0;
        // Each byte is widened to 64 bits before the shift, since a shift by up to 56 would not
        // fit an int.
        for (std::size_t i = 0; i < count; ++i) value |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
        pos_ += count;
        return value;
    }

    std::uint8_t U8(const char* what = "a record") { return static_cast<std::uint8_t>(Little(1, what)); }
    std::int32_t I32(const char* what = "a 32-bit value") {
        // Going through the unsigned type keeps the bit pattern, so FF FF FF FF becomes -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Little(4, what)));
    }

    // A length that must be at least 0 and at most `limit`.
    std::size_t Count(const char* what, std::size_t limit) {
        // Saved before the read so that an error points at the length field and not past it.
        const std::size_t at = pos_;
        const std::int32_t value = I32(what);
        if (value < 0) Fail(at, std::string{what} + " is negative (" + std::to_string(value) + ")");
        if (static_cast<std::size_t>(value) > limit) {
            Fail(at, std::string{what} + " " + std::to_string(value) + " exceeds the limit of " +
                         std::to_string(limit));
        }
        return static_cast<std::size_t>(value);
    }

    // LengthPrefixedString: a 7-bit encoded length of at most five bytes, then UTF-8 bytes.
    std::string String(const char* what) {
        const std::size_t at = pos_;
        std::uint32_t length = 0;
        // Each byte gives seven bits, lowest group first, and its top bit says that another
        // follows. AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
        for (int shift = 0;; shift += 7) {
            if (shift == 35) Fail(at, std::string{what} + ": length prefix longer than five bytes");
            const std::uint8_t byte = U8(what);
            // The fifth byte lands at bit 28, where only three bits remain below bit 31, so 0x07
            // is its largest value and the length stays within a signed 32-bit integer.
            if (shift == 28 && byte > 0x07) Fail(at, std::string{what} + ": length exceeds 2^31 - 1");
            length |= std::uint32_t{byte & 0x7Fu} << shift;
            if ((byte & 0x80) == 0) break;
        }
        // Both length checks come before the string is built, so a false length can't cause a
        // large allocation.
        if (length > limits_.maxStringBytes) {
            Fail(at, std::string{what} + " of " + std::to_string(length) + " bytes exceeds the limit of " +
                         std::to_string(limits_.maxStringBytes));
        }
        if (length > Left()) {
            Fail(at, std::string{what} + " of " + std::to_string(length) + " bytes runs past the end (" +
                         std::to_string(Left()) + " bytes left)");
        }
        // Built from pointer and length, so zero bytes inside the text are kept.
        std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return text;
    }

    NrbfPrimitive PrimitiveType(bool allowTags) {
        const std::size_t at = pos_;
        // The cast may come before the check because the enum has a fixed underlying type, which
        // makes every byte value representable.
        const auto type = static_cast<NrbfPrimitive>(U8("a primitive type"));
        const bool tag = type == NrbfPrimitive::Null || type == NrbfPrimitive::String;
        if (!IsNrbfValuePrimitive(type) && !(allowTags && tag)) {
            Fail(at, "invalid primitive type " + std::to_string(static_cast<int>(type)));
        }
        return type;
    }

    // A UTF-8 encoded character, as the runtime's binary writer stores a Char.
    std::uint32_t Utf8Char() {
        const std::size_t at = pos_;
        const std::uint8_t lead = U8("a character");
        if (lead < 0x80) return lead;
        int extra = 0;
        std::uint32_t point = 0;
        // The lead byte's high bits tell how many continuation bytes follow, and its low bits
        // start the code point. For E2 82 AC, two follow and point runs 0x2, 0x82, 0x20AC.
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            point = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            point = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            point = lead & 0x07u;
        } else {
            // A continuation byte (80 to BF) or a byte from F8 up cannot start a character.
            Fail(at, "invalid UTF-8 character");
        }
        for (int i = 0; i < extra; ++i) {
            const std::uint8_t next = U8("a character");
            if ((next & 0xC0) != 0x80) Fail(at, "invalid UTF-8 character");
            point = (point << 6) | (next & 0x3Fu);
        }
        // The smallest code point that needs each number of continuation bytes. A smaller result
        // is an overlong form: C0 80 decodes to 0, below 0x80, and is rejected. Surrogates and
        // points above 0x10FFFF are refused too.
        static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (point < kSmallest[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            Fail(at, "invalid UTF-8 character");
        }
        return point;
    }

    // Decodes a value whose type is already known from the member types, the array's element type
    // or a preceding type byte; the value itself carries no tag.
    NrbfValue Primitive(NrbfPrimitive type) {
        switch (type) {
            case NrbfPrimitive::Boolean:
                // Any nonzero byte counts as true.
                return NrbfValue::Boolean(U8("a Boolean") != 0);
            case NrbfPrimitive::Byte:
                return NrbfValue::Unsigned(type, U8("a Byte"));
            case NrbfPrimitive::SByte:
                // The cast to a signed type of the same width restores the sign: FF becomes -1.
                // Int16 does the same with two bytes.
                return NrbfValue::Signed(type, static_cast<std::int8_t>(U8("an SByte")));
            case NrbfPrimitive::Char:
                return NrbfValue::Unsigned(type, Utf8Char());
            case NrbfPrimitive::Decimal:
                // A Decimal is stored as length-prefixed text and is passed on as text, without a
                // check that it is a number.
                return NrbfValue::Decimal(String("a Decimal"));
            case NrbfPrimitive::Double:
                return NrbfValue::Double(std::bit_cast<double>(Little(8, "a Double")));
            case NrbfPrimitive::Single:
                return NrbfValue::Single(
                    std::bit_cast<float>(static_cast<std::uint32_t>(Little(4, "a Single"))));
            case NrbfPrimitive::Int16:
                return NrbfValue::Signed(type, static_cast<std::int16_t>(Little(2, "an Int16")));
            case NrbfPrimitive::Int32:
                return NrbfValue::Signed(type, I32("an Int32"));
            case NrbfPrimitive::Int64:
            case NrbfPrimitive::TimeSpan:
            case NrbfPrimitive::DateTime:
                // TimeSpan and DateTime keep their raw 64 bits; the type passed along is what
                // tells them from an Int64.
                return NrbfValue::Signed(type, static_cast<std::int64_t>(Little(8, "a 64-bit value")));
            case NrbfPrimitive::UInt16:
                return NrbfValue::Unsigned(type, Little(2, "a UInt16"));
            case NrbfPrimitive::UInt32:
                return NrbfValue::Unsigned(type, Little(4, "a UInt32"));
            case NrbfPrimitive::UInt64:
                return NrbfValue::Unsigned(type, Little(8, "a UInt64"));
            default:
                Fail(pos_, "invalid primitive type " + std::to_string(static_cast<int>(type)));
        }
    }

    // Called once per member or element before it is read, nulls of a run included. A short run
    // record can stand for very many values, so the byte limit alone would not bound them.
    void CountValue() {
        if (++values_ > limits_.maxValues) {
            Fail(pos_, "more than " + std::to_string(limits_.maxValues) + " values in the stream");
        }
    }

    // Called for library records at the top level and for those written in front of a value.
    // Libraries count towards maxObjects as well.
    void Library(std::size_t at) {
        CountObject(at);
        const std::int32_t id = I32("a library id");
        std::string name = String("a library name");
        if (!doc_.AddLibrary(id, std::move(name))) {
            Fail(at, "library id " + std::to_string(id) + " defined twice");
        }
    }

    void CountObject(std::size_t at) {
        if (++objects_ > limits_.maxObjects) {
            Fail(at, "more than " + std::to_string(limits_.maxObjects) + " objects in the stream");
        }
    }

    // An id is claimed when its record begins, although the object joins the document only after
    // its members. A nested object that reuses the id of the object around it is therefore caught
    // here.
    void ClaimId(std::int32_t id, std::size_t at) {
        if (!ids_.insert(id).second) Fail(at, "object id " + std::to_string(id) + " defined twice");
    }

    // Only notes the use; Run checks it after the last record.
    void UseLibrary(std::int32_t id, std::size_t at) { libraryUses_.emplace_back(id, at); }

    // ClassInfo: object id, name, member count, member names.
    std::int32_t ClassInfo(NrbfClassInfo& info, std::size_t at) {
        // Reads the part that the four class records with metadata have in common. Member types
        // and library id follow it and are left to Object.
        const std::int32_t id = I32("an object id");
        ClaimId(id, at);
        info.name = String("a class name");
        const std::size_t count = Count("member count", limits_.maxMembers);
        // Every member name takes at least its length byte.
        Need(count, "the member names");
        info.memberNames.reserve(count);
        for (std::size_t i = 0; i < count; ++i) info.memberNames.push_back(String("a member name"));
        return id;
    }

    // Reads what follows a type byte. String, Object, ObjectArray and StringArray have nothing
    // more, so the default case consumes no bytes.
    NrbfTypeInfo AdditionalInfo(NrbfBinaryType type) {
        NrbfTypeInfo info = NrbfTypeInfo::Simple(type);
        switch (type) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                info.primitive = PrimitiveType(false);
                break;
            case NrbfBinaryType::SystemClass:
                info.className = String("a class name");
                break;
            case NrbfBinaryType::Class: {
                info.className = String("a class name");
                const std::size_t at = pos_;
                info.libraryId = I32("a library id");
                UseLibrary(info.libraryId, at);
                break;
            }
            default:
                break;
        }
        return info;
    }

    NrbfBinaryType BinaryType() {
        const std::size_t at = pos_;
        const std::uint8_t byte = U8("a binary type");
        // One comparison is enough because the binary types run from 0 to 7 without a gap.
        if (byte > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray)) {
            Fail(at, "invalid binary type " + std::to_string(byte));
        }
        return static_cast<NrbfBinaryType>(byte);
    }

    // Needs two passes, since all the type bytes come first and the additional data of all members
    // after them. An Int32, a String and a Boolean member are written as 0 1 0, then 8 1.
    void MemberTypes(NrbfClassInfo& info) {
        const std::size_t count = info.memberNames.size();
        Need(count, "the member types");
        std::vector<NrbfBinaryType> kinds;
        kinds.reserve(count);
        for (std::size_t i = 0; i < count; ++i) kinds.push_back(BinaryType());
        info.memberTypes.reserve(count);
        for (const NrbfBinaryType kind : kinds) info.memberTypes.push_back(AdditionalInfo(kind));
    }

    // A value written as a record: a reference, a null (runs of nulls set `nullRun` to the nulls
    // still owed after this one), a primitive with its type, or an object written inline.
    NrbfValue ValueRecord(int depth, std::size_t& nullRun) {
        // Loops because a library record may stand in front of the value and is not a value
        // itself; the continue below goes back for the next record.
        for (;;) {
            const std::size_t at = pos_;
            const std::uint8_t byte = U8("a value record");
            const auto type = static_cast<NrbfRecordType>(byte);
            switch (type) {
                case NrbfRecordType::BinaryLibrary:
                    Library(at);
                    continue;
                case NrbfRecordType::MemberReference: {
                    const std::int32_t id = I32("a reference");
                    references_.emplace_back(id, at);
                    return NrbfValue::Reference(id);
                }
                case NrbfRecordType::ObjectNull:
                    return NrbfValue::Null();
                case NrbfRecordType::ObjectNullMultiple256:
                case NrbfRecordType::ObjectNullMultiple: {
                    const std::size_t count = type == NrbfRecordType::ObjectNullMultiple256
                                                  ? U8("a null count")
                                                  : Count("null count", limits_.maxValues);
                    // A run has to supply at least the value being read now; with a count of 0,
                    // the subtraction below would wrap to a huge number.
                    if (count == 0) Fail(at, "run of zero nulls");
                    // A run of 5 returns one null here and leaves 4 for Values to hand out.
                    nullRun = count - 1;
                    return NrbfValue::Null();
                }
                case NrbfRecordType::MemberPrimitiveTyped:
                    return Primitive(PrimitiveType(false));
                default:
                    if (!IsObjectRecord(type)) Fail(at, "unexpected " + RecordName(byte) + " as a value");
                    // The inline object goes into the document on its own, and a reference to its
                    // id takes its place. That id needs no entry in references_, since Object has
                    // just added it.
                    return NrbfValue::Reference(Object(type, at, depth + 1));
            }
        }
    }

    // `count` values typed by `typeOf(i)`: primitives inline, everything else as records.
    template <typename TypeOf>
    std::vector<NrbfValue> Values(std::size_t count, int depth, const char* what, TypeOf typeOf) {
        std::vector<NrbfValue> values;
        // One null run can fill many slots, so count may rightly exceed the bytes left. Reserving
        // the smaller number keeps a false count cheap: 1000000 elements with 10 bytes left
        // reserve 10, and the vector grows if more do come.
        values.reserve(std::min(count, Left()));
        std::size_t nullRun = 0;
        for (std::size_t i = 0; i < count; ++i) {
            CountValue();
            // Nulls still owed take no bytes from the stream, so they are served before anything
            // is read.
            if (nullRun > 0) {
                --nullRun;
                values.emplace_back();
                continue;
            }
            const NrbfTypeInfo* type = typeOf(i);
            if (type != nullptr && type->binaryType == NrbfBinaryType::Primitive) {
                values.push_back(Primitive(type->primitive));
            } else {
                values.push_back(ValueRecord(depth, nullRun));
            }
        }
        // A run must end within the object it began in. With 3 slots and a run of 5, the slots use
        // three nulls and two are still owed, so the stream is rejected.
        if (nullRun > 0) Fail(pos_, std::string{"a run of nulls runs past the end of "} + what);
        return values;
    }

    // Indexes memberTypes by member number, so it needs one type per name. MemberTypes and
    // SchemaTypes both ensure that before a class can be used.
    std::vector<NrbfValue> ClassValues(const NrbfClassInfo& info, int depth) {
        return Values(info.memberNames.size(), depth, "the members",
                      [&info](std::size_t i) { return &info.memberTypes[i]; });
    }

    // Member types of a record that carries none, from the schema.
    void SchemaTypes(NrbfClassInfo& info, std::size_t at) {
        // Without members there is nothing to look up, so such a class is accepted even when no
        // schema is given.
        if (info.memberNames.empty()) return;
        std::optional<std::vector<NrbfTypeInfo>> types;
        if (schema_) {
            // The name is empty for a system class, and also for a library whose record has not
            // been read yet.
            const std::string_view library =
                info.libraryId ? doc_.LibraryName(*info.libraryId) : std::string_view{};
            types = schema_(info, library);
        }
        // Without types the size of the values is unknown and the rest of the stream can't be
        // located, so a missing or incomplete answer ends the parse.
        if (!types || types->size() != info.memberNames.size()) {
            Fail(at, "class " + info.name.substr(0, 80) +
                         " is written without member types and its members are unknown");
        }
        // Types from the schema have not passed through PrimitiveType, so they get the same test
        // here.
        for (const NrbfTypeInfo& type : *types) {
            if (type.binaryType == NrbfBinaryType::Primitive && !IsNrbfValuePrimitive(type.primitive)) {
                Fail(at,
                     "the schema gives class " + info.name.substr(0, 80) + " a member of no primitive type");
            }
        }
        info.memberTypes = std::move(*types);
    }

    // Reads one object after its tag byte, adds it to the document and returns its id. Nested
    // objects are finished and added first.
    std::int32_t Object(NrbfRecordType type, std::size_t at, int depth) {
        // Object, Values and ValueRecord call each other for inline objects, so this limit also
        // bounds the use of the call stack.
        if (depth > limits_.maxDepth) {
            Fail(at, "objects nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
        }
        CountObject(at);
        NrbfObject object;
        switch (type) {
            case NrbfRecordType::ClassWithId: {
                object.id = I32("an object id");
                ClaimId(object.id, at);
                const std::int32_t metadata = I32("a metadata id");
                // Holds only records that carry their own metadata. The id of an object that was
                // itself written with ClassWithId is not accepted as a metadata id.
                const auto found = classes_.find(metadata);
                if (found == classes_.end()) {
                    Fail(at, "ClassWithId names metadata id " + std::to_string(metadata) +
                                 ", which no earlier class record defines");
                }
                object.classInfo = found->second;
                break;
            }
            case NrbfRecordType::SystemClassWithMembers:
            case NrbfRecordType::ClassWithMembers:
            case NrbfRecordType::SystemClassWithMembersAndTypes:
            case NrbfRecordType::ClassWithMembersAndTypes: {
                auto info = std::make_shared<NrbfClassInfo>();
                object.id = ClassInfo(*info, at);
                info->hasMemberTypes = type == NrbfRecordType::SystemClassWithMembersAndTypes ||
                                       type == NrbfRecordType::ClassWithMembersAndTypes;
                // The order follows the stream: names, member types, then the library id. The
                // schema is asked after that because it is given the library's name.
                if (info->hasMemberTypes) MemberTypes(*info);
                if (type == NrbfRecordType::ClassWithMembers ||
                    type == NrbfRecordType::ClassWithMembersAndTypes) {
                    const std::size_t libraryAt = pos_;
                    info->libraryId = I32("a library id");
                    UseLibrary(*info->libraryId, libraryAt);
                }
                if (!info->hasMemberTypes) SchemaTypes(*info, at);
                // Registered before the values are read, so an object nested in this one can
                // already name its metadata, as the nodes of a linked list may do.
                classes_.emplace(object.id, info);
                object.classInfo = std::move(info);
                break;
            }
            case NrbfRecordType::BinaryObjectString:
                object.kind = NrbfObject::Kind::String;
                object.id = I32("an object id");
                ClaimId(object.id, at);
                object.text = String("a string");
                break;
            case NrbfRecordType::BinaryArray:
                // Both array readers add their object themselves, so these cases return and skip
                // the shared ending below.
                return BinaryArray(at, depth);
            default:
                return SingleArray(type, at, depth);
        }
        if (object.kind == NrbfObject::Kind::Class) object.values = ClassValues(*object.classInfo, depth);
        return Add(std::move(object));
    }

    std::int32_t Add(NrbfObject object) {
        const std::int32_t id = object.id;
        doc_.AddObject(std::move(object));  // ids are unique: ClaimId checked them
        return id;
    }

    std::int32_t BinaryArray(std::size_t at, int depth) {
        NrbfObject array;
        array.kind = NrbfObject::Kind::Array;
        array.id = I32("an object id");
        ClaimId(array.id, at);
        const std::uint8_t shape = U8("an array shape");
        if (shape > static_cast<std::uint8_t>(NrbfArrayShape::RectangularOffset)) {
            Fail(at, "invalid array shape " + std::to_string(shape));
        }
        array.shape = static_cast<NrbfArrayShape>(shape);
        const std::size_t rankAt = pos_;
        const std::size_t rank = Count("array rank", static_cast<std::size_t>(limits_.maxRank));
        // The Single shapes must have exactly one dimension; the others may have any rank from 1
        // to maxRank.
        const bool single =
            array.shape == NrbfArrayShape::Single || array.shape == NrbfArrayShape::SingleOffset;
        if (rank == 0 || (single && rank != 1)) Fail(rankAt, "invalid rank " + std::to_string(rank));
        std::size_t total = 1;
        for (std::size_t i = 0; i < rank; ++i) {
            const std::size_t length = Count("array length", limits_.maxArrayLength);
            array.lengths.push_back(static_cast<std::int32_t>(length));
            // Both factors are at most maxArrayLength, so the product cannot overflow 64 bits.
            total = length == 0 ? 0 : total * length;
            // Tested after every dimension, which keeps total within the limit before the next
            // multiplication. With the default limit of 1048576, lengths of 2048 and 1024 give
            // 2097152 and are rejected.
            if (total > limits_.maxArrayLength) {
                Fail(at, "array of more than " + std::to_string(limits_.maxArrayLength) + " elements");
            }
        }
        const bool offset = array.shape == NrbfArrayShape::SingleOffset ||
                            array.shape == NrbfArrayShape::JaggedOffset ||
                            array.shape == NrbfArrayShape::RectangularOffset;
        // Lower bounds are in the stream only for the offset shapes. The others get zeros, so
        // lowerBounds has one entry per dimension either way.
        for (std::size_t i = 0; i < rank; ++i) array.lowerBounds.push_back(offset ? I32("a lower bound") : 0);
        array.elementType = AdditionalInfo(BinaryType());
        // Only primitives have a minimum size per element. Elements written as records may be
        // covered by one null run, so their count can't be compared with the bytes left.
        if (array.elementType.binaryType == NrbfBinaryType::Primitive) {
            NeedPrimitives(total, array.elementType.primitive);
        }
        array.values =
            Values(total, depth, "the array", [&array](std::size_t) { return &array.elementType; });
        return Add(std::move(array));
    }

    void NeedPrimitives(std::size_t count, NrbfPrimitive type) {
        // Variable-size primitives take at least one byte each.
        const std::size_t size = std::max<std::size_t>(FixedSize(type), 1);
        // Divides instead of multiplying, so a large count cannot overflow. Ten Int32 values with
        // 39 bytes left give 39 / 4 = 9, which is too few.
        if (count > Left() / size) {
            Fail(pos_,
                 std::to_string(count) + " elements of " + NrbfPrimitiveName(type) + " run past the end");
        }
    }

    // Reads the three compact array records, which have no shape or rank field. It fills in one
    // length and a lower bound of 0, so the result has the same form as a one-dimensional
    // BinaryArray.
    std::int32_t SingleArray(NrbfRecordType type, std::size_t at, int depth) {
        NrbfObject array;
        array.kind = NrbfObject::Kind::Array;
        array.id = I32("an object id");
        ClaimId(array.id, at);
        const std::size_t length = Count("array length", limits_.maxArrayLength);
        array.lengths.push_back(static_cast<std::int32_t>(length));
        array.lowerBounds.push_back(0);
        if (type == NrbfRecordType::ArraySinglePrimitive) {
            array.elementType = NrbfTypeInfo::Of(PrimitiveType(false));
            NeedPrimitives(length, array.elementType.primitive);
        } else {
            array.elementType = NrbfTypeInfo::Simple(
                type == NrbfRecordType::ArraySingleString ? NrbfBinaryType::String : NrbfBinaryType::Object);
        }
        array.values =
            Values(length, depth, "the array", [&array](std::size_t) { return &array.elementType; });
        return Add(std::move(array));
    }

    std::span<const std::uint8_t> bytes_;
    const NrbfLimits& limits_;
    const NrbfSchema& schema_;
    // Offset of the next unread byte, at most bytes_.size().
    std::size_t pos_ = 0;
    std::size_t values_ = 0;
    std::size_t objects_ = 0;
    NrbfDocument doc_;
    // Ids of all objects begun so far, including those still being read and not yet in doc_.
    std::unordered_set<std::int32_t> ids_;
    // Metadata by the id of the object whose record defined it; objects written with ClassWithId
    // share the pointer.
    std::unordered_map<std::int32_t, std::shared_ptr<const NrbfClassInfo>> classes_;
    // Ids referenced by MemberReference records (checked once the whole stream is read), with the
    // offset of the reference for the error message.
    std::vector<std::pair<std::int32_t, std::size_t>> references_;
    // Library ids named by classes and member types, with the offset of each use.
    std::vector<std::pair<std::int32_t, std::size_t>> libraryUses_;
};

}  // namespace

NrbfReadResult NrbfReader::Read(std::span<const std::uint8_t> bytes, const NrbfLimits& limits,
                                const NrbfSchema& schema) {
    NrbfReadResult result;
    try {
        // Assigned only when Run returns, so a failed parse leaves the document empty and no
        // partial graph gets out.
        result.document = Parser(bytes, limits, schema).Run();
    } catch (const ParseFailure& failure) {
        // Only parse failures become results; another exception, such as std::bad_alloc, goes on
        // to the caller.
        result.error = "offset " + std::to_string(failure.offset) + ": " + failure.message;
        result.errorOffset = failure.offset;
    }
    return result;
}

}  // namespace engine
