#include "engine/json/Json.h"

#include <charconv>
#include <cmath>

namespace nimbrel {
namespace {

// The number and its shape in a few words, for the warning when a member cannot be read.
std::string Describe(const ordered_json& json) {
    if (json.is_array()) return Str("an array of ", json.size(), " elements");
    if (json.is_object()) return "an object";
    if (json.is_null()) return "null";
    std::string text = DumpJson(json, false);
    constexpr std::size_t MAX_SHOWN = 40;
    if (text.size() > MAX_SHOWN) text = text.substr(0, MAX_SHOWN) + "...";
    return Str(json.type_name(), " ", text);
}

bool ReadWholeNumber(const ordered_json& json, double& value) {
    if (!json.is_number_float()) return false;
    value = json.get<double>();
    return std::isfinite(value) && value == std::trunc(value);
}

// True when arrays and objects in `text` nest deeper than `limit`. Brackets inside strings do not count. On
// malformed text the count may be off past the first error, which the parser refuses anyway.
bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

}  // namespace

std::string JsonPath::ToString() const {
    std::string parent = Parent ? Parent->ToString() : std::string();
    if (Index >= 0) return Str(parent, "[", Index, "]");
    if (parent.empty()) return std::string(Name);
    return Str(parent, ".", Name);
}

const JsonPath& JsonPath::Root() const {
    const JsonPath* root = this;
    while (root->Parent) root = root->Parent;
    return *root;
}

ordered_json JsonFloat(float value) {
    return json_detail::WriteFloat(value, JsonPath{});
}

bool ParseJson(std::string_view text, ordered_json& out) {
    if (NestsDeeperThan(text, JSON_MAX_DEPTH)) {
        Log::Error(
            Str("Json :: ParseJson :: the text is not valid JSON: it nests arrays and objects deeper than ",
                JSON_MAX_DEPTH, " levels"));
        return false;
    }
    try {
        out = ordered_json::parse(text.begin(), text.end());
        return true;
    } catch (const std::exception& e) {
        Log::Error(Str("Json :: ParseJson :: the text is not valid JSON: ", e.what()));
        return false;
    }
}

std::string DumpJson(const ordered_json& json, bool pretty) {
    return json.dump(pretty ? 4 : -1, ' ', false, ordered_json::error_handler_t::replace);
}

namespace json_detail {

ordered_json WriteFloat(float value, const JsonPath& path) {
    if (!std::isfinite(value)) {
        Log::Warning(Str("Json :: ToJson :: '", path.ToString(), "' is not a finite number; writing 0"));
        return 0.0;
    }
    // The double nearest to the float's shortest text prints as that same text, and reads back to the float.
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = 0.0;
    std::from_chars(buffer, written.ptr, widened);
    return widened;
}

ordered_json WriteDouble(double value, const JsonPath& path) {
    if (!std::isfinite(value)) {
        Log::Warning(Str("Json :: ToJson :: '", path.ToString(), "' is not a finite number; writing 0"));
        return 0.0;
    }
    return value;
}

bool ReadFloat(const ordered_json& json, float& value) {
    double read = 0.0;
    if (!ReadDouble(json, read)) return false;
    // Narrowing the double directly rounds twice and misses the written float for a few values
    // (7.038531e-26); going through the double's shortest text rounds once. The range is decided by that
    // same rounding: the largest float's shortest text, 3.4028235e+38, lies above it and still rounds to it.
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, read);
    float narrowed = 0.0f;
    auto parsed = std::from_chars(buffer, written.ptr, narrowed);
    if (parsed.ec == std::errc()) {
        value = narrowed;
        return true;
    }
    // Out of range either way: past the largest float is refused, below the smallest one reads as the 0 the
    // plain narrowing gives.
    if (std::fabs(read) > 1.0) return false;
    value = static_cast<float>(read);
    return true;
}

bool ReadDouble(const ordered_json& json, double& value) {
    if (!json.is_number()) return false;
    double read = json.get<double>();
    if (!std::isfinite(read)) return false;
    value = read;
    return true;
}

bool ReadSignedInteger(const ordered_json& json, std::int64_t min, std::int64_t max, std::int64_t& value) {
    std::int64_t read = 0;
    double whole = 0.0;
    if (json.is_number_unsigned()) {
        std::uint64_t unsignedValue = json.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(max)) return false;
        read = static_cast<std::int64_t>(unsignedValue);
    } else if (json.is_number_integer()) {
        read = json.get<std::int64_t>();
    } else if (ReadWholeNumber(json, whole)) {
        // 2^63 as a double is the first value outside int64.
        if (whole < -9223372036854775808.0 || whole >= 9223372036854775808.0) return false;
        read = static_cast<std::int64_t>(whole);
    } else {
        return false;
    }
    if (read < min || read > max) return false;
    value = read;
    return true;
}

bool ReadUnsignedInteger(const ordered_json& json, std::uint64_t max, std::uint64_t& value) {
    std::uint64_t read = 0;
    double whole = 0.0;
    if (json.is_number_unsigned()) {
        read = json.get<std::uint64_t>();
    } else if (json.is_number_integer()) {
        std::int64_t signedValue = json.get<std::int64_t>();
        if (signedValue < 0) return false;
        read = static_cast<std::uint64_t>(signedValue);
    } else if (ReadWholeNumber(json, whole)) {
        if (whole < 0.0 || whole >= 18446744073709551616.0) return false;
        read = static_cast<std::uint64_t>(whole);
    } else {
        return false;
    }
    if (read > max) return false;
    value = read;
    return true;
}

std::string Problem(const JsonPath& path, std::string_view expected, const ordered_json& found) {
    return Str("'", path.ToString(), "' expects ", expected, " but holds ", Describe(found));
}

void LogFieldProblem(const JsonPath& path, const std::string& problem) {
    std::string member = Str("'", path.ToString(), "'");
    // An element deep inside an array spoils the whole array, so name the member that keeps its value.
    std::string outcome = problem.starts_with(member) ? "keeping its value" : member + " keeps its value";
    Log::Warning(Str("Json :: FromJson :: ", problem, "; ", outcome));
    if (std::vector<std::string>* refused = path.Root().Refused) refused->push_back(path.ToString());
}

void LogException(std::string_view method, const std::exception& e) {
    Log::Error(Str("Json :: ", method, " :: ", e.what()));
}

}  // namespace json_detail
}  // namespace nimbrel
