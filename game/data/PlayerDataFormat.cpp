/*
 * Converts a PlayerData record to and from an NRBF byte stream. Write emits the records in a fixed
 * order: header, library, root class, dictionary, comparer and, when the dictionary has storage,
 * the pair array, all linked by the object ids declared below. Read parses the bytes under size
 * limits, asks Schema for member types the stream leaves out, checks the graph from the root down,
 * and fills a PlayerData only once the checks have passed. The member helpers put their reason
 * into one shared error string, and the first failure ends the read.
 */
#include "game/data/PlayerDataFormat.h"

#include <algorithm>
#include <string>

#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

namespace game {
namespace {

using engine::NrbfBinaryType;
using engine::NrbfClassInfo;
using engine::NrbfDocument;
using engine::NrbfObject;
using engine::NrbfPrimitive;
using engine::NrbfTypeInfo;
using engine::NrbfValue;

// Type names exactly as the .NET runtimes write them for these generic instantiations.
constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

std::string Qualified(std::string_view type) {
    return "[" + std::string{type} + ", " + std::string{kCoreLibrary} + "]";
}

// Qualified adds a second pair of brackets, so the name starts with "Dictionary`2[[System.Int32,",
// the prefix that IsIntBoolDictionary looks for.
std::string DictionaryType() {
    return "System.Collections.Generic.Dictionary`2[" + Qualified("System.Int32") + "," +
           Qualified("System.Boolean") + "]";
}
std::string ComparerType() {
    return "System.Collections.Generic.GenericEqualityComparer`1[" + Qualified("System.Int32") + "]";
}
std::string PairType() {
    return "System.Collections.Generic.KeyValuePair`2[" + Qualified("System.Int32") + "," +
           Qualified("System.Boolean") + "]";
}

// Object ids that tie the records together. Write names an id in a reference before it emits the
// object itself, so both places must use the same constant. kPairsId has to stay the highest,
// because the ids of the inline pairs are derived from it.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kDictionaryId = 3;
constexpr std::int32_t kComparerId = 4;
constexpr std::int32_t kPairsId = 5;

// Both the order in which Write emits the members and the set of names Read accepts. A change here
// also needs the type list and the value calls in Write, and the table in Schema, to follow.
constexpr const char* kMembers[] = {"coins", "lightning", "thunder", "levels", "guided", "win"};

}  // namespace

std::vector<std::uint8_t> PlayerDataFormat::Write(const PlayerData& data, std::string_view libraryName) {
    engine::NrbfWriter out;
    out.Header(kRootId);
    out.Library(kLibraryId, libraryName);

    NrbfClassInfo root;
    root.name = "PlayerData";
    root.libraryId = kLibraryId;
    root.memberNames.assign(std::begin(kMembers), std::end(kMembers));
    // Runs parallel to memberNames: entry i is the type of member i.
    root.memberTypes = {NrbfTypeInfo::Of(NrbfPrimitive::Int32),   NrbfTypeInfo::Of(NrbfPrimitive::Int32),
                        NrbfTypeInfo::Of(NrbfPrimitive::Int32),   NrbfTypeInfo::SystemClass(DictionaryType()),
                        NrbfTypeInfo::Of(NrbfPrimitive::Boolean), NrbfTypeInfo::Of(NrbfPrimitive::Boolean)};
    out.Class(kRootId, root);
    // The values follow the class record bare, with no names or tags for the primitives, so their
    // order and width must match the metadata above. An Int32 takes four bytes and a Boolean one;
    // swapping two of different type would shift everything after them.
    out.Int32(data.coins);
    out.Int32(data.lightning);
    out.Int32(data.thunder);
    // A forward reference: the dictionary's own record comes only after the last value of the
    // root.
    out.MemberReference(kDictionaryId);
    out.Boolean(data.guided);
    out.Boolean(data.win);

    const IntBoolDictionary& levels = data.levels;
    // Decided by the hash size and not by the count, so a dictionary with a nonzero hash size and
    // no entries still gets a pair array, of length 0. The member list, the reference and the
    // array below all depend on this flag and must agree, or the stream would promise an object it
    // lacks.
    const bool hasStorage = levels.HashSize() != 0;
    NrbfClassInfo dictionary;
    dictionary.name = DictionaryType();
    dictionary.memberNames = {"Version", "Comparer", "HashSize"};
    dictionary.memberTypes = {NrbfTypeInfo::Of(NrbfPrimitive::Int32),
                              NrbfTypeInfo::SystemClass(ComparerType()),
                              NrbfTypeInfo::Of(NrbfPrimitive::Int32)};
    if (hasStorage) {
        dictionary.memberNames.push_back("KeyValuePairs");
        dictionary.memberTypes.push_back(NrbfTypeInfo::SystemClass(PairType() + "[]"));
    }
    out.Class(kDictionaryId, dictionary);
    out.Int32(levels.Version());
    out.MemberReference(kComparerId);
    out.Int32(levels.HashSize());
    if (hasStorage) out.MemberReference(kPairsId);

    // The comparer has no members, so no values follow its class record.
    NrbfClassInfo comparer;
    comparer.name = ComparerType();
    out.Class(kComparerId, comparer);

    if (hasStorage) {
        // The array record announces this many elements, so it must equal the number of entries
        // the loop below writes.
        const std::int32_t count = levels.Count();
        const std::int32_t lengths[] = {count};
        out.BinaryArray(kPairsId, engine::NrbfArrayShape::Single, lengths, {},
                        NrbfTypeInfo::SystemClass(PairType()));
        // The pairs are value types written inline; the runtime numbers them downwards from
        // the last id it handed out, the first carrying the metadata the others name.
        NrbfClassInfo pair;
        pair.name = PairType();
        pair.memberNames = {"key", "value"};
        pair.memberTypes = {NrbfTypeInfo::Of(NrbfPrimitive::Int32), NrbfTypeInfo::Of(NrbfPrimitive::Boolean)};
        // With kPairsId at 5 this is -6, so three entries get the ids -6, -7 and -8.
        constexpr std::int32_t kFirstPairId = -(kPairsId + 1);
        std::int32_t id = kFirstPairId;
        for (const auto& [key, value] : levels.Entries()) {
            if (id == kFirstPairId) {
                out.Class(id, pair);
            } else {
                out.ClassWithId(id, kFirstPairId);
            }
            // Key before value, the order given in pair.memberNames.
            out.Int32(key);
            out.Boolean(value);
            --id;
        }
    }
    out.MessageEnd();
    return out.Take();
}

namespace {

// Reads the member `name` of `object` with `read`, which yields nothing for a value of the wrong
// type. Errors name the member.
template <typename Read>
auto Member(const NrbfObject& object, const char* name, std::string& error, Read read)
    -> decltype(read(NrbfValue{})) {
    const NrbfValue* value = object.Member(name);
    if (value == nullptr) {
        // The class name comes from the file, so it is cut to 60 characters to keep the message
        // short.
        error = "member " + std::string{name} + " of " + object.classInfo->name.substr(0, 60) + " is missing";
        return std::nullopt;
    }
    auto result = read(*value);
    // Tests whether a value was obtained, not the value itself: a stored false or 0 is a good
    // result and sets no error.
    if (!result) error = "member " + std::string{name} + " has the wrong type";
    return result;
}

std::optional<std::int32_t> Int32Member(const NrbfObject& object, const char* name, std::string& error) {
    return Member(object, name, error, [](const NrbfValue& value) { return value.AsInt32(); });
}

std::optional<bool> BooleanMember(const NrbfObject& object, const char* name, std::string& error) {
    return Member(object, name, error, [](const NrbfValue& value) { return value.AsBoolean(); });
}

// Follows a member to the object it refers to and requires that object to be of the given kind.
// The result is not the caller's to free; Read keeps the parsed document alive while it is in use.
const NrbfObject* ObjectMember(const NrbfDocument& document, const NrbfObject& object, const char* name,
                               NrbfObject::Kind kind, std::string& error) {
    const NrbfValue* value = object.Member(name);
    if (value == nullptr) {
        error = "member " + std::string{name} + " is missing";
        return nullptr;
    }
    const NrbfObject* target = document.Resolve(*value);
    if (target == nullptr || target->kind != kind) {
        // A null member and one that leads to some other kind of value both end here; IsNull picks
        // the message that fits.
        error = "member " + std::string{name} + (value->IsNull() ? " is null" : " has the wrong type");
        return nullptr;
    }
    return target;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the end of the text, so a text shorter than the prefix compares unequal and
    // needs no length check.
    return text.substr(0, prefix.size()) == prefix;
}

// Whether a runtime type name is the generic dictionary of Int32 to Boolean, whatever version of
// the core library it names.
bool IsIntBoolDictionary(std::string_view name) {
    // The comma after each type name closes it, so a longer name that merely begins with
    // "System.Int32" or "System.Boolean" does not match.
    return StartsWith(name, "System.Collections.Generic.Dictionary`2[[System.Int32,") &&
           name.find("],[System.Boolean,") != std::string_view::npos;
}

// Checks the dictionary's type and members, collects its pairs in stream order, and leaves the
// rebuilding to IntBoolDictionary::FromSerialized.
std::optional<IntBoolDictionary> ReadDictionary(const NrbfDocument& document, const NrbfObject& dictionary,
                                                std::string& error) {
    if (!dictionary.classInfo->IsSystemClass() || !IsIntBoolDictionary(dictionary.classInfo->name)) {
        error = "levels is not a dictionary of Int32 to Boolean";
        return std::nullopt;
    }
    const auto version = Int32Member(dictionary, "Version", error);
    if (!version) return std::nullopt;
    const auto hashSize = Int32Member(dictionary, "HashSize", error);
    if (!hashSize) return std::nullopt;
    // The comparer only has to be present; its value is not looked at.
    if (dictionary.Member("Comparer") == nullptr) {
        error = "member Comparer of the dictionary is missing";
        return std::nullopt;
    }
    for (const auto& member : dictionary.classInfo->memberNames) {
        if (member != "Version" && member != "Comparer" && member != "HashSize" &&
            member != "KeyValuePairs") {
            error = "the dictionary has an unknown member " + member.substr(0, 60);
            return std::nullopt;
        }
    }
    std::vector<IntBoolDictionary::Entry> entries;
    // Mirrors hasStorage in Write: a nonzero hash size requires the pair array, and 0 allows at
    // most a null one. A negative size also takes this branch and is turned down further on by
    // FromSerialized.
    if (*hashSize != 0) {
        const NrbfObject* pairs =
            ObjectMember(document, dictionary, "KeyValuePairs", NrbfObject::Kind::Array, error);
        if (pairs == nullptr) return std::nullopt;
        if (pairs->lengths.size() != 1) {
            error = "KeyValuePairs is not a one-dimensional array";
            return std::nullopt;
        }
        entries.reserve(pairs->values.size());
        for (const NrbfValue& element : pairs->values) {
            const NrbfObject* pair = document.Resolve(element);
            // The element's class name is not compared; it counts as a pair when it has an Int32
            // "key" and a Boolean "value".
            if (pair == nullptr || pair->kind != NrbfObject::Kind::Class) {
                error = "an element of KeyValuePairs is not a key-value pair";
                return std::nullopt;
            }
            const auto key = Int32Member(*pair, "key", error);
            if (!key) return std::nullopt;
            const auto value = BooleanMember(*pair, "value", error);
            if (!value) return std::nullopt;
            entries.emplace_back(*key, *value);
        }
    } else if (dictionary.Member("KeyValuePairs") != nullptr &&
               !dictionary.Member("KeyValuePairs")->IsNull()) {
        error = "the dictionary has key-value pairs but a hash size of 0";
        return std::nullopt;
    }
    auto levels = IntBoolDictionary::FromSerialized(*version, *hashSize, entries);
    if (!levels) {
        // The sign of the hash size tells the two reported causes of refusal apart.
        error =
            *hashSize < 0 ? "the dictionary's hash size is negative" : "the dictionary has a duplicate key";
    }
    return levels;
}

}  // namespace

// The dictionary and its comparer always carry their member types.
std::optional<std::vector<NrbfTypeInfo>> PlayerDataFormat::Schema(const NrbfClassInfo& info,
                                                                  std::string_view) {
    // Types are looked up by name, so the result follows the stream's member order: the names
    // "win", "coins" give Boolean, Int32.
    std::vector<std::pair<std::string_view, NrbfTypeInfo>> known;
    if (!info.IsSystemClass() && info.name == "PlayerData") {
        // "levels" is declared only as an object here; ReadDictionary checks later that it is the
        // right dictionary.
        known = {{"coins", NrbfTypeInfo::Of(NrbfPrimitive::Int32)},
                 {"lightning", NrbfTypeInfo::Of(NrbfPrimitive::Int32)},
                 {"thunder", NrbfTypeInfo::Of(NrbfPrimitive::Int32)},
                 {"levels", NrbfTypeInfo::Simple(NrbfBinaryType::Object)},
                 {"guided", NrbfTypeInfo::Of(NrbfPrimitive::Boolean)},
                 {"win", NrbfTypeInfo::Of(NrbfPrimitive::Boolean)}};
    } else if (info.IsSystemClass() && info.name == PairType()) {
        known = {{"key", NrbfTypeInfo::Of(NrbfPrimitive::Int32)},
                 {"value", NrbfTypeInfo::Of(NrbfPrimitive::Boolean)}};
    } else {
        return std::nullopt;
    }
    std::vector<NrbfTypeInfo> types;
    for (const auto& member : info.memberNames) {
        const auto found = std::find_if(known.begin(), known.end(),
                                        [&member](const auto& entry) { return entry.first == member; });
        // One unknown member voids the whole answer, because the returned types must pair up one
        // to one with memberNames.
        if (found == known.end()) return std::nullopt;
        types.push_back(found->second);
    }
    return types;
}

std::optional<PlayerData> PlayerDataFormat::Read(std::span<const std::uint8_t> bytes, std::string& error) {
    // A save holds a few dozen values; these bounds keep a hostile file to a few megabytes.
    engine::NrbfLimits limits;
    limits.maxBytes = kMaxBytes;
    // The bounds come to 65,536 elements per array and 262,144 values.
    limits.maxArrayLength = 1u << 16;
    limits.maxValues = 1u << 18;
    const engine::NrbfReadResult parsed = engine::NrbfReader::Read(bytes, limits, Schema);
    if (!parsed) {
        error = parsed.error;
        return std::nullopt;
    }
    // These references reach into parsed, which must outlive every object pointer taken from the
    // graph below.
    const NrbfDocument& document = *parsed.document;
    const NrbfObject& root = *document.Root();
    if (root.kind != NrbfObject::Kind::Class || root.classInfo->name != "PlayerData") {
        error = "the root object is not a PlayerData";
        if (root.kind == NrbfObject::Kind::Class) error += " but a " + root.classInfo->name.substr(0, 60);
        return std::nullopt;
    }
    for (const auto& member : root.classInfo->memberNames) {
        if (std::find(std::begin(kMembers), std::end(kMembers), member) == std::end(kMembers)) {
            error = "PlayerData has an unknown member " + member.substr(0, 60);
            return std::nullopt;
        }
    }
    PlayerData data;
    // Each read runs only if the one before it yielded a value, so error keeps the first reason
    // and an empty win stands for a failure at any step. The tests are for presence: a balance of
    // 0 or a win of false passes.
    const auto coins = Int32Member(root, "coins", error);
    const auto lightning = coins ? Int32Member(root, "lightning", error) : std::nullopt;
    const auto thunder = lightning ? Int32Member(root, "thunder", error) : std::nullopt;
    const auto guided = thunder ? BooleanMember(root, "guided", error) : std::nullopt;
    const auto win = guided ? BooleanMember(root, "win", error) : std::nullopt;
    if (!win) return std::nullopt;
    if (root.classInfo->memberNames.size() != std::size(kMembers)) {
        error = "PlayerData repeats a member";
        return std::nullopt;
    }
    const NrbfObject* dictionary = ObjectMember(document, root, "levels", NrbfObject::Kind::Class, error);
    if (dictionary == nullptr) return std::nullopt;
    auto levels = ReadDictionary(document, *dictionary, error);
    if (!levels) return std::nullopt;
    data.coins = *coins;
    data.lightning = *lightning;
    data.thunder = *thunder;
    data.levels = std::move(*levels);
    data.guided = *guided;
    data.win = *win;
    return data;
}

}  // namespace game
