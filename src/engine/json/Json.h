#pragma once
// Plain-record JSON. A record lists its members once in a field table; the table drives writing (declaration
// order), reading (by name, unknown keys ignored, missing keys keep their value), deep copies, comparison and
// the by-name field copy the settings upgrade uses. Nothing here throws into the caller: failures are logged.
//
//   struct Sample {
//       int A = 1;
//       std::vector<Inner> D;
//       static const auto& Fields() {
//           static const auto fields = nimbrel::JsonFields<Sample>(nimbrel::JsonField("A", &Sample::A),
//                                                                  nimbrel::JsonField("D", &Sample::D));
//           return fields;
//       }
//   };
//
// Member types: bool, integers, float, double, std::string, enums (as their integer), records, std::vector
// and std::array of these, DateTime and DateTimeOffset (ISO-8601 text) and any type with a JsonTraits<T>
// specialisation.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/DateTimeOffset.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace nimbrel {

using ordered_json = nlohmann::ordered_json;

// Specialise with `static ordered_json Write(const T&)` and `static bool Read(const ordered_json&, T&)`
// (false for a value of the wrong shape) to store a type of your own.
template <class T>
struct JsonTraits {};

template <>
struct JsonTraits<DateTime> {
    static ordered_json Write(const DateTime& value) { return ToIso8601(value); }
    static bool Read(const ordered_json& json, DateTime& value) {
        return json.is_string() && ParseIso8601(json.get_ref<const std::string&>(), value);
    }
};

template <>
struct JsonTraits<DateTimeOffset> {
    static ordered_json Write(const DateTimeOffset& value) { return value.ToIso8601(); }
    static bool Read(const ordered_json& json, DateTimeOffset& value) {
        return json.is_string() && DateTimeOffset::TryParse(json.get_ref<const std::string&>(), value);
    }
};

// Where a value sits inside the document, for log lines ("Rates[2].Expo"); built on the stack, printed only
// when something is wrong.
struct JsonPath {
    const JsonPath* Parent = nullptr;
    std::string_view Name;
    std::ptrdiff_t Index = -1;
    // Set on the outermost path by a caller that must know which members inside it were refused (and kept
    // their value) while the read as a whole went on; the paths are added as they are logged.
    std::vector<std::string>* Refused = nullptr;
    // Set on the outermost path by a caller that counts the whole document as unreadable when one member has
    // the wrong type: the read stops at the first such member and reports it instead of logging it and
    // going on, and integers must be written as integers.
    bool Strict = false;

    std::string ToString() const;
    const JsonPath& Root() const;
    bool IsStrict() const { return Root().Strict; }
};

template <class T>
struct JsonFieldEntry {
    std::string Name;
    std::function<ordered_json(const T& record, const JsonPath& path)> Write;
    // False (with `problem` filled in) leaves the member as it was.
    std::function<bool(const ordered_json& json, T& record, const JsonPath& path, std::string& problem)> Read;
    std::function<void(T& destination, const T& source)> Copy;
    std::function<bool(const T& a, const T& b)> Equal;
};

template <class T>
class JsonFieldTable {
public:
    explicit JsonFieldTable(std::vector<JsonFieldEntry<T>> entries) : _entries(std::move(entries)) {}

    const std::vector<JsonFieldEntry<T>>& Entries() const { return _entries; }
    const JsonFieldEntry<T>* Find(std::string_view name) const {
        for (const auto& entry : _entries) {
            if (entry.Name == name) return &entry;
        }
        return nullptr;
    }

private:
    std::vector<JsonFieldEntry<T>> _entries;
};

template <class T>
concept JsonRecord = requires {
    { T::Fields() } -> std::same_as<const JsonFieldTable<T>&>;
};

template <class C, class M>
struct JsonFieldDefinition {
    std::string Name;
    M C::*Member;
};

template <class C, class M>
JsonFieldDefinition<C, M> JsonField(std::string name, M C::*member) {
    return {std::move(name), member};
}

// Writes `value` as JSON; floats in their shortest form.
template <class M>
ordered_json JsonWriteValue(const M& value);
// False when the JSON has the wrong shape for M; `value` then keeps what it had.
template <class M>
bool JsonReadValue(const ordered_json& json, M& value);

// A float as the JSON number with the shortest text that reads back to the same float; 0 for NaN or infinity.
ordered_json JsonFloat(float value);
// The deepest nesting of arrays and objects ParseJson accepts. Our files nest a handful of levels; text
// nested far deeper is refused before it is parsed, since the parser and every walk over the tree recurse per
// level.
inline constexpr int JSON_MAX_DEPTH = 256;

// Every JSON text the system reads goes through here. Logs the problem and returns false on malformed text
// and on text nested deeper than JSON_MAX_DEPTH; `out` is then left as it was.
bool ParseJson(std::string_view text, ordered_json& out);
// Pretty output is indented by 4 spaces. Invalid UTF-8 in strings is replaced rather than thrown over.
std::string DumpJson(const ordered_json& json, bool pretty);

namespace json_detail {

template <class T>
concept HasTraits = requires(const T& value, const ordered_json& json, T& out) {
    { JsonTraits<T>::Write(value) } -> std::convertible_to<ordered_json>;
    { JsonTraits<T>::Read(json, out) } -> std::convertible_to<bool>;
};

template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};
// Its elements are proxies, so it is copied whole.
template <class T>
struct IsBoolVector : std::false_type {};
template <class A>
struct IsBoolVector<std::vector<bool, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class U, std::size_t N>
struct IsStdArray<std::array<U, N>> : std::true_type {};

template <class>
inline constexpr bool UNSUPPORTED = false;

ordered_json WriteFloat(float value, const JsonPath& path);
ordered_json WriteDouble(double value, const JsonPath& path);
bool ReadFloat(const ordered_json& json, float& value);
bool ReadDouble(const ordered_json& json, double& value);
bool ReadSignedInteger(const ordered_json& json, std::int64_t min, std::int64_t max, std::int64_t& value);
bool ReadUnsignedInteger(const ordered_json& json, std::uint64_t max, std::uint64_t& value);
std::string Problem(const JsonPath& path, std::string_view expected, const ordered_json& found);
void LogFieldProblem(const JsonPath& path, const std::string& problem);
void LogException(std::string_view method, const std::exception& e);

template <class M>
ordered_json WriteValue(const M& value, const JsonPath& path);
template <class M>
bool ReadValue(const ordered_json& json, M& value, const JsonPath& path, std::string& problem);
template <class M>
void CopyValue(M& destination, const M& source);
template <class M>
bool ValuesEqual(const M& a, const M& b);

template <class I>
ordered_json WriteInteger(I value) {
    if constexpr (std::is_signed_v<I>) {
        return static_cast<std::int64_t>(value);
    } else {
        return static_cast<std::uint64_t>(value);
    }
}

template <class I>
bool ReadInteger(const ordered_json& json, I& value) {
    if constexpr (std::is_signed_v<I>) {
        std::int64_t read = 0;
        if (!ReadSignedInteger(json, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), read))
            return false;
        value = static_cast<I>(read);
    } else {
        std::uint64_t read = 0;
        if (!ReadUnsignedInteger(json, std::numeric_limits<I>::max(), read)) return false;
        value = static_cast<I>(read);
    }
    return true;
}

template <JsonRecord T>
ordered_json WriteRecord(const T& record, const JsonPath* parent) {
    ordered_json object = ordered_json::object();
    for (const auto& entry : T::Fields().Entries()) {
        JsonPath path{parent, entry.Name};
        object[entry.Name] = entry.Write(record, path);
    }
    return object;
}

// False only on a strict path, with the first problem; otherwise each problem is logged and the read goes on.
template <JsonRecord T>
bool ReadRecord(const ordered_json& object, T& record, const JsonPath* parent, std::string& problem) {
    for (const auto& entry : T::Fields().Entries()) {
        auto found = object.find(entry.Name);
        if (found == object.end()) continue;
        JsonPath path{parent, entry.Name};
        std::string memberProblem;
        if (entry.Read(*found, record, path, memberProblem)) continue;
        if (path.IsStrict()) {
            problem = std::move(memberProblem);
            return false;
        }
        LogFieldProblem(path, memberProblem);
    }
    return true;
}

// In a strict read 3.0 is no integer.
inline bool ReadsAsInteger(const ordered_json& json, const JsonPath& path) {
    return json.is_number_integer() || !path.IsStrict();
}

template <class M>
ordered_json WriteValue(const M& value, const JsonPath& path) {
    if constexpr (HasTraits<M>) {
        return JsonTraits<M>::Write(value);
    } else if constexpr (std::is_same_v<M, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<M>) {
        return WriteInteger(static_cast<std::underlying_type_t<M>>(value));
    } else if constexpr (std::is_integral_v<M>) {
        return WriteInteger(value);
    } else if constexpr (std::is_same_v<M, float>) {
        return WriteFloat(value, path);
    } else if constexpr (std::is_same_v<M, double>) {
        return WriteDouble(value, path);
    } else if constexpr (std::is_same_v<M, std::string>) {
        return value;
    } else if constexpr (JsonRecord<M>) {
        return WriteRecord(value, &path);
    } else if constexpr (IsVector<M>::value || IsStdArray<M>::value) {
        ordered_json array = ordered_json::array();
        std::ptrdiff_t index = 0;
        for (const auto& element : value) {
            JsonPath elementPath{&path, {}, index++};
            array.push_back(WriteValue<typename M::value_type>(element, elementPath));
        }
        return array;
    } else {
        static_assert(UNSUPPORTED<M>, "this member type cannot be stored as JSON; specialise JsonTraits");
    }
}

// Reads each element of a JSON array into the sequence's element of the same index; the sequence is as long
// as the array.
template <class Sequence>
bool ReadElements(const ordered_json& json, Sequence& read, const JsonPath& path, std::string& problem) {
    for (std::size_t i = 0; i < json.size(); ++i) {
        // Through a copy, as a vector of bools hands out proxies rather than references.
        typename Sequence::value_type element = read[i];
        if (!ReadValue(json[i], element, JsonPath{&path, {}, static_cast<std::ptrdiff_t>(i)}, problem))
            return false;
        read[i] = std::move(element);
    }
    return true;
}

template <class M>
bool ReadValue(const ordered_json& json, M& value, const JsonPath& path, std::string& problem) {
    if constexpr (HasTraits<M>) {
        M read = value;
        if (!JsonTraits<M>::Read(json, read)) {
            problem = Problem(path, "a valid value", json);
            return false;
        }
        value = std::move(read);
    } else if constexpr (std::is_same_v<M, bool>) {
        if (!json.is_boolean()) {
            problem = Problem(path, "a boolean", json);
            return false;
        }
        value = json.get<bool>();
    } else if constexpr (std::is_enum_v<M>) {
        std::underlying_type_t<M> read{};
        if (!ReadsAsInteger(json, path) || !ReadInteger(json, read)) {
            problem = Problem(path, "an integer in range", json);
            return false;
        }
        value = static_cast<M>(read);
    } else if constexpr (std::is_integral_v<M>) {
        if (!ReadsAsInteger(json, path) || !ReadInteger(json, value)) {
            problem = Problem(path, "an integer in range", json);
            return false;
        }
    } else if constexpr (std::is_same_v<M, float>) {
        if (!ReadFloat(json, value)) {
            problem = Problem(path, "a number in float range", json);
            return false;
        }
    } else if constexpr (std::is_same_v<M, double>) {
        if (!ReadDouble(json, value)) {
            problem = Problem(path, "a finite number", json);
            return false;
        }
    } else if constexpr (std::is_same_v<M, std::string>) {
        if (!json.is_string()) {
            problem = Problem(path, "a string", json);
            return false;
        }
        value = json.get<std::string>();
    } else if constexpr (JsonRecord<M>) {
        if (!json.is_object()) {
            problem = Problem(path, "an object", json);
            return false;
        }
        if (!ReadRecord(json, value, &path, problem)) return false;
    } else if constexpr (IsVector<M>::value) {
        if (!json.is_array()) {
            problem = Problem(path, "an array", json);
            return false;
        }
        // New elements start freshly constructed, so their missing members keep their defaults.
        M read(json.size());
        if (!ReadElements(json, read, path, problem)) return false;
        value = std::move(read);
    } else if constexpr (IsStdArray<M>::value) {
        if (!json.is_array() || json.size() != value.size()) {
            problem = Problem(path, Str("an array of ", value.size(), " elements"), json);
            return false;
        }
        M read = value;
        if (!ReadElements(json, read, path, problem)) return false;
        value = std::move(read);
    } else {
        static_assert(UNSUPPORTED<M>, "this member type cannot be read from JSON; specialise JsonTraits");
    }
    return true;
}

template <class M>
void CopyValue(M& destination, const M& source) {
    if constexpr (JsonRecord<M> && !HasTraits<M>) {
        for (const auto& entry : M::Fields().Entries()) entry.Copy(destination, source);
    } else if constexpr (IsVector<M>::value && !IsBoolVector<M>::value) {
        destination.resize(source.size());
        for (std::size_t i = 0; i < source.size(); ++i) CopyValue(destination[i], source[i]);
    } else if constexpr (IsStdArray<M>::value) {
        for (std::size_t i = 0; i < source.size(); ++i) CopyValue(destination[i], source[i]);
    } else {
        destination = source;
    }
}

template <class M>
bool ValuesEqual(const M& a, const M& b) {
    if constexpr (JsonRecord<M> && !HasTraits<M>) {
        for (const auto& entry : M::Fields().Entries()) {
            if (!entry.Equal(a, b)) return false;
        }
        return true;
    } else if constexpr (IsVector<M>::value || IsStdArray<M>::value) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!ValuesEqual<typename M::value_type>(a[i], b[i])) return false;
        }
        return true;
    } else if constexpr (std::equality_comparable<M>) {
        return a == b;
    } else {
        return JsonTraits<M>::Write(a) == JsonTraits<M>::Write(b);
    }
}

template <class T, class C, class M>
JsonFieldEntry<T> MakeEntry(const JsonFieldDefinition<C, M>& definition) {
    M T::*member = definition.Member;
    return JsonFieldEntry<T>{
        definition.Name,
        [member](const T& record, const JsonPath& path) { return WriteValue(record.*member, path); },
        [member](const ordered_json& json, T& record, const JsonPath& path, std::string& problem) {
            return ReadValue(json, record.*member, path, problem);
        },
        [member](T& destination, const T& source) { CopyValue(destination.*member, source.*member); },
        [member](const T& a, const T& b) { return ValuesEqual(a.*member, b.*member); },
    };
}

}  // namespace json_detail

// Members may also come from a base class of T.
template <class T, class... Definitions>
JsonFieldTable<T> JsonFields(const Definitions&... definitions) {
    return JsonFieldTable<T>({json_detail::MakeEntry<T>(definitions)...});
}

template <class M>
ordered_json JsonWriteValue(const M& value) {
    return json_detail::WriteValue(value, JsonPath{});
}

template <class M>
bool JsonReadValue(const ordered_json& json, M& value) {
    std::string problem;
    return json_detail::ReadValue(json, value, JsonPath{}, problem);
}

template <JsonRecord T>
ordered_json ToJsonValue(const T& record) {
    return json_detail::WriteRecord(record, nullptr);
}

template <JsonRecord T>
std::string ToJson(const T& record, bool pretty = false) {
    try {
        return DumpJson(ToJsonValue(record), pretty);
    } catch (const std::exception& e) {
        json_detail::LogException("ToJson", e);
        return {};
    }
}

// True when `json` is an object; members of the wrong type keep their value and are logged as warnings.
template <JsonRecord T>
bool FromJsonValue(const ordered_json& json, T& record) {
    if (!json.is_object()) {
        Log::Error(Str("Json :: FromJson :: expected an object, found ", json.type_name()));
        return false;
    }
    try {
        std::string problem;
        return json_detail::ReadRecord(json, record, nullptr, problem);
    } catch (const std::exception& e) {
        json_detail::LogException("FromJson", e);
        return false;
    }
}

// For documents that count as unreadable as a whole when one member, at any depth, has the wrong type: false
// at the first such member, with `problem` naming it ("'Gates[0].Scale.X' expects ..."), and nothing logged.
// `record` may then hold part of the document, so callers read into a fresh record.
template <JsonRecord T>
bool FromJsonValueStrict(const ordered_json& json, T& record, std::string& problem) {
    if (!json.is_object()) {
        problem = Str("the document is ", json.type_name(), " instead of an object");
        return false;
    }
    try {
        JsonPath document;
        document.Strict = true;
        return json_detail::ReadRecord(json, record, &document, problem);
    } catch (const std::exception& e) {
        problem = e.what();
        return false;
    }
}

template <JsonRecord T>
bool FromJson(std::string_view text, T& record) {
    ordered_json json;
    return ParseJson(text, json) && FromJsonValue(json, record);
}

template <JsonRecord T>
void DeepCopy(T& destination, const T& source) {
    json_detail::CopyValue(destination, source);
}

// Floats compare exactly.
template <JsonRecord T>
bool RecordsEqual(const T& a, const T& b) {
    return json_detail::ValuesEqual(a, b);
}

template <JsonRecord T>
std::vector<std::string> FieldNames() {
    std::vector<std::string> names;
    for (const auto& entry : T::Fields().Entries()) names.push_back(entry.Name);
    return names;
}

// Copies the one member called `name`; false (logged) when T has no such member.
template <JsonRecord T>
bool CopyField(T& destination, const T& source, std::string_view name) {
    const auto* entry = T::Fields().Find(name);
    if (!entry) {
        Log::Error(Str("Json :: CopyField :: no member named '", name, "'"));
        return false;
    }
    entry->Copy(destination, source);
    return true;
}

}  // namespace nimbrel
