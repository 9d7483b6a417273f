/*
 * Checks the JSON layer that turns records into text and back, driven by the field list each
 * record type returns from Fields(). Most tests start from a default Sample or from Modified(),
 * send it through writing, reading, copying or comparing, and judge the result with RecordsEqual.
 * LogCapture collects what is logged meanwhile, because a bad member is reported as a warning
 * while unusable text is an error. Float tests compare bit patterns, so that rounding cannot hide.
 */
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace nimbrel {

// A user type stored through its own traits, deliberately without operator==.
struct Rgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
};

// The channels are filled in order and reading stops at the first bad one. For [1,2,300] R and G
// are already overwritten when B fails, yet the wrong-type test expects Color unchanged, so the
// code calling Read has to shield the member from a half-finished read.
template <>
struct JsonTraits<Rgb> {
    static ordered_json Write(const Rgb& c) { return ordered_json::array({c.R, c.G, c.B}); }
    static bool Read(const ordered_json& json, Rgb& c) {
        if (!json.is_array() || json.size() != 3) return false;
        return JsonReadValue(json[0], c.R) && JsonReadValue(json[1], c.G) && JsonReadValue(json[2], c.B);
    }
};

namespace {

// The gap before 7 shows that an enum travels as its numeric value and not as its position in the
// list.
enum class Mode { X = 0, Y = 1, Z = 7 };

struct Inner {
    float V = 0.5f;
    std::string Name = "in";
    // The list is built on the first call and shared by all later ones, so the returned reference
    // stays valid until the program ends.
    static const auto& Fields() {
        static const auto fields =
            JsonFields<Inner>(JsonField("V", &Inner::V), JsonField("Name", &Inner::Name));
        return fields;
    }
};

// Defaults are mostly neither zero nor empty, so a member that was reset by mistake differs from
// one that kept its value. Big does not fit 32 bits, and Huge lies above the signed 64-bit maximum
// of about 9.22e18, so neither survives a detour through a narrower or signed type.
struct Sample {
    bool Flag = true;
    int A = 1;
    std::uint8_t Small = 200;
    std::int64_t Big = -9000000000LL;
    std::uint64_t Huge = 18000000000000000000ULL;
    float B = 0.5f;
    double C = 0.25;
    std::string S = "text";
    Mode E = Mode::Y;
    Inner Nested;
    std::vector<Inner> List{Inner{}, Inner{2.0f, "second"}};
    std::vector<int> Numbers{1, 2, 3};
    std::vector<bool> Switches{true, false};
    std::array<float, 3> Triple{1.0f, 2.0f, 3.0f};
    std::vector<std::vector<int>> Grid{{1}, {2, 3}};
    DateTime When{2026, 12, 27, 13, 5, 9, 123};
    Rgb Color{10, 20, 30};

    static const auto& Fields() {
        // The order here is the order of keys in the output and of warnings while reading. A new
        // member of Sample needs an entry here, or the tests that go through the field list will
        // not see it.
        static const auto fields = JsonFields<Sample>(
            JsonField("Flag", &Sample::Flag), JsonField("A", &Sample::A), JsonField("Small", &Sample::Small),
            JsonField("Big", &Sample::Big), JsonField("Huge", &Sample::Huge), JsonField("B", &Sample::B),
            JsonField("C", &Sample::C), JsonField("S", &Sample::S), JsonField("E", &Sample::E),
            JsonField("Nested", &Sample::Nested), JsonField("List", &Sample::List),
            JsonField("Numbers", &Sample::Numbers), JsonField("Switches", &Sample::Switches),
            JsonField("Triple", &Sample::Triple), JsonField("Grid", &Sample::Grid),
            JsonField("When", &Sample::When), JsonField("Color", &Sample::Color));
        return fields;
    }
};

// Changes every member away from its default.
Sample Modified() {
    // Each container gets a different length from its default where its type allows: List shrinks
    // from two to one, Numbers becomes empty, Switches grows to three. A read that only overwrote
    // existing elements would therefore be noticed.
    Sample s;
    s.Flag = false;
    s.A = -42;
    s.Small = 7;
    s.Big = std::numeric_limits<std::int64_t>::min();
    s.Huge = std::numeric_limits<std::uint64_t>::max();
    s.B = 0.1f;
    // One third has no exact binary form, so it comes back equal only if enough digits are
    // written.
    s.C = 1.0 / 3.0;
    s.S = "quote \" backslash \\ unicode \xC3\xA9";
    s.E = Mode::Z;
    s.Nested = Inner{-1.25f, "nested"};
    s.List = {Inner{3.0f, "only"}};
    s.Numbers = {};
    s.Switches = {false, false, true};
    s.Triple = {0.1f, 0.2f, 0.3f};
    s.Grid = {{}, {4, 5, 6}};
    s.When = DateTime{2022, 2, 9, 14, 0, 0, 1};
    s.Color = Rgb{255, 0, 128};
    return s;
}

using nimbrel::testing::LogCapture;

TEST(JsonTest, RoundTripsEveryMemberKind) {
    for (bool pretty : {false, true}) {
        Sample original = Modified();
        Sample read;
        // The target starts with the defaults, which differ from Modified() in every member, so
        // equality can only come from the text.
        ASSERT_TRUE(FromJson(ToJson(original, pretty), read));
        EXPECT_TRUE(RecordsEqual(read, original)) << ToJson(read, true);
        // These members are also compared directly, so the test does not rest on RecordsEqual
        // alone.
        EXPECT_EQ(read.Big, std::numeric_limits<std::int64_t>::min());
        EXPECT_EQ(read.Huge, std::numeric_limits<std::uint64_t>::max());
        EXPECT_EQ(read.E, Mode::Z);
        EXPECT_EQ(read.S, original.S);
        EXPECT_EQ(read.When, original.When);
    }
    Sample defaults;
    // The opposite direction: defaults must replace changed values too, which fails if the writer
    // leaves out members that equal their default.
    Sample read = Modified();
    ASSERT_TRUE(FromJson(ToJson(defaults), read));
    EXPECT_TRUE(RecordsEqual(read, defaults));
}

// The exact text pins the format: no spaces, whole floats keep a fraction as in 2.0, the enum is a
// number, and the date is a UTC string with milliseconds.
TEST(JsonTest, WritesMembersInDeclarationOrder) {
    EXPECT_EQ(
        ToJson(Sample{}),
        "{\"Flag\":true,\"A\":1,\"Small\":200,\"Big\":-9000000000,\"Huge\":18000000000000000000,\"B\":0.5,"
        "\"C\":0.25,\"S\":\"text\",\"E\":1,\"Nested\":{\"V\":0.5,\"Name\":\"in\"},\"List\":[{\"V\":0.5,"
        "\"Name\":\"in\"},{\"V\":2.0,\"Name\":\"second\"}],\"Numbers\":[1,2,3],\"Switches\":[true,false],"
        "\"Triple\":[1.0,2.0,3.0],\"Grid\":[[1],[2,3]],\"When\":\"2026-12-27T13:05:09.123Z\","
        "\"Color\":[10,20,30]}");
}

// Holds just one plain number, an empty list, a filled list and a nested record, which are the
// layouts that pretty printing treats differently.
struct Small {
    int A = 1;
    std::vector<int> Empty;
    std::vector<float> Values{0.1f, 2.0f};
    Inner In;
    static const auto& Fields() {
        static const auto fields =
            JsonFields<Small>(JsonField("A", &Small::A), JsonField("Empty", &Small::Empty),
                              JsonField("Values", &Small::Values), JsonField("In", &Small::In));
        return fields;
    }
};

// An empty list stays on one line as [], while a filled one puts each element on its own line. No
// line break follows the last brace.
TEST(JsonTest, PrettyOutputIndentsByFourSpaces) {
    EXPECT_EQ(ToJson(Small{}, true),
              "{\n"
              "    \"A\": 1,\n"
              "    \"Empty\": [],\n"
              "    \"Values\": [\n"
              "        0.1,\n"
              "        2.0\n"
              "    ],\n"
              "    \"In\": {\n"
              "        \"V\": 0.5,\n"
              "        \"Name\": \"in\"\n"
              "    }\n"
              "}");
}

// A nested record is merged and a list is rebuilt. Nested keeps its V of -1.25 because the text
// names only Name, whereas the old List element is dropped and two fresh ones are made.
TEST(JsonTest, IgnoresUnknownKeysAndKeepsMissingOnes) {
    LogCapture log;
    Sample read = Modified();
    ASSERT_TRUE(FromJson(
        R"({"Unknown":{"deep":[1,2]},"A":5,"Nested":{"Name":"x","Extra":1},"List":[{},{"V":9}]})", read));
    Sample expected = Modified();
    expected.A = 5;
    expected.Nested.Name = "x";
    expected.List = {Inner{}, Inner{9.0f, "in"}};  // new elements start from their defaults
    EXPECT_TRUE(RecordsEqual(read, expected)) << ToJson(read, true);
    EXPECT_TRUE(log.Lines.empty());
}

// One bad member does not fail the read: FromJson still returns true, the member keeps its value,
// and exactly one warning names it.
TEST(JsonTest, AWrongTypedMemberKeepsItsValueWithAWarning) {
    struct Case {
        const char* Text;
        const char* Member;
    };
    // The values include right types out of range: 3000000000 exceeds the int maximum of
    // 2147483647, and 300 exceeds the 255 of a byte. The expected names carry their quotes, so
    // 'List[1]' matches only the complete path.
    const Case cases[] = {
        {R"({"A":"five"})", "'A'"},
        {R"({"A":1.5})", "'A'"},
        {R"({"A":3000000000})", "'A'"},
        {R"({"Small":300})", "'Small'"},
        {R"({"Small":-1})", "'Small'"},
        {R"({"Huge":-1})", "'Huge'"},
        {R"({"Flag":1})", "'Flag'"},
        {R"({"B":"x"})", "'B'"},
        {R"({"B":1e39})", "'B'"},
        {R"({"B":3.4028236e+38})", "'B'"},  // rounds past the largest float
        {R"({"B":-3.4028236e+38})", "'B'"},
        {R"({"C":null})", "'C'"},
        {R"({"S":5})", "'S'"},
        {R"({"E":"Y"})", "'E'"},
        {R"({"Nested":[]})", "'Nested'"},
        {R"({"List":{}})", "'List'"},
        {R"({"List":[{"V":1},2]})", "'List[1]'"},
        {R"({"Numbers":[1,"2"]})", "'Numbers[1]'"},
        {R"({"Triple":[1,2]})", "'Triple'"},
        {R"({"Grid":[[1],[2,true]]})", "'Grid[1][1]'"},
        {R"({"When":"yesterday"})", "'When'"},
        {R"({"Color":[1,2,300]})", "'Color'"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Sample read;
        EXPECT_TRUE(FromJson(c.Text, read)) << c.Text;
        // The comparison covers the whole record, so a list with one bad element has to be kept
        // entirely. In [{"V":1},2] the first element is fine, yet the default List must remain.
        EXPECT_TRUE(RecordsEqual(read, Sample{})) << c.Text << " -> " << ToJson(read);
        ASSERT_EQ(log.Lines.size(), 1u) << c.Text;
        EXPECT_EQ(log.Lines[0].Level, LogLevel::WARNING);
        EXPECT_NE(log.Lines[0].Text.find(c.Member), std::string::npos) << log.Lines[0].Text;
    }
}

// Unlike a bad list element, a bad member inside a record element costs only that member. The list
// is still replaced by the one new element, whose V falls back to the 0.5 default.
TEST(JsonTest, AWrongTypedNestedMemberSparesItsSiblings) {
    LogCapture log;
    Sample read;
    ASSERT_TRUE(
        FromJson(R"({"A":3.0,"List":[{"V":"bad","Name":"ok"}],"Nested":{"V":true,"Name":"kept"}})", read));
    EXPECT_EQ(read.A, 3) << "a whole number written with a fraction part still reads";
    ASSERT_EQ(read.List.size(), 1u);
    EXPECT_EQ(read.List[0].V, 0.5f);
    EXPECT_EQ(read.List[0].Name, "ok");
    EXPECT_EQ(read.Nested.V, 0.5f);
    EXPECT_EQ(read.Nested.Name, "kept");
    ASSERT_EQ(log.Count(LogLevel::WARNING), 2);
    // Nested comes before List in Sample's field list, so its warning is first although the text
    // has them the other way round.
    EXPECT_NE(log.Lines[0].Text.find("'Nested.V'"), std::string::npos) << log.Lines[0].Text;
    EXPECT_NE(log.Lines[1].Text.find("'List[0].V'"), std::string::npos) << log.Lines[1].Text;
}

TEST(JsonTest, BadTextFailsWithoutThrowingOrTouchingTheRecord) {
    // Some of these are valid JSON, such as [1,2] and 42, but they are no object and so cannot
    // fill a record. The last one has a byte that is not valid UTF-8.
    const char* texts[] = {"",   "{",        R"({"A":})",       "nul", R"({"A":1} trailing)", "[1,2]",
                           "42", "\"text\"", "{\"S\":\"\xFF\"}"};
    for (const char* text : texts) {
        LogCapture log;
        Sample read = Modified();
        // Starts as true, so a false afterwards can only have come from the call.
        bool result = true;
        EXPECT_NO_THROW(result = FromJson(text, read)) << text;
        EXPECT_FALSE(result) << text;
        EXPECT_TRUE(RecordsEqual(read, Modified())) << text;
        EXPECT_EQ(log.Count(LogLevel::ERROR), 1) << text;
    }
}

// Repeats the opening text, adds the inside once and repeats the closing text. A depth of 2 with
// square brackets and no inside gives [[]].
std::string Nested(int depth, std::string_view open, std::string_view close, std::string_view inside = "") {
    std::string text;
    text.reserve(static_cast<std::size_t>(depth) * (open.size() + close.size()) + inside.size());
    for (int i = 0; i < depth; ++i) text += open;
    text += inside;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(JsonTest, TextNestedPastTheLimitIsRefusedBeforeParsing) {
    struct Case {
        std::string Text;
        bool Accepted;
    };
    // The cases sit right at the edge. The object case nests one level less than the limit, and
    // its inner [] adds the last one; the final case does the same with an outer array. The depth
    // of 100000 stands for text that could exhaust the stack of a recursive parser.
    const Case cases[] = {
        {Nested(JSON_MAX_DEPTH, "[", "]"), true},
        {Nested(JSON_MAX_DEPTH - 1, R"({"a":)", "}", "[]"), true},
        {Nested(JSON_MAX_DEPTH + 1, "[", "]"), false},
        {Nested(100000, "[", "]"), false},
        {R"({"A":1,"Nested":)" + Nested(100000, R"({"V":)", "}", "1") + "}", false},
        // Brackets inside strings, escaped quotes included, are text.
        {"[\"" + Nested(100000, "[{", "}]") + "\"]", true},
        {R"(["\"[[[", )" + Nested(JSON_MAX_DEPTH - 1, "[", "]") + "]", true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // A marker value: a refused parse must leave it at 7.
        ordered_json json = 7;
        EXPECT_EQ(ParseJson(c.Text, json), c.Accepted) << c.Text.substr(0, 60);
        if (c.Accepted) {
            EXPECT_TRUE(log.Lines.empty());
        } else {
            EXPECT_EQ(json, 7) << "left as it was";
            ASSERT_EQ(log.Lines.size(), 1u);
            EXPECT_EQ(log.Lines[0].Level, LogLevel::ERROR);
            EXPECT_NE(log.Lines[0].Text.find("deeper than " + std::to_string(JSON_MAX_DEPTH) + " levels"),
                      std::string::npos)
                << log.Lines[0].Text;
        }
    }
    // A record read from such text keeps every member.
    LogCapture log;
    Sample read = Modified();
    EXPECT_FALSE(FromJson(R"({"A":1,"Grid":)" + Nested(100000, "[", "]") + "}", read));
    EXPECT_TRUE(RecordsEqual(read, Modified()));
}

// Only V is compared after reading back, because the invalid byte cannot come back unchanged from
// valid JSON text.
TEST(JsonTest, InvalidUtf8InAStringIsWrittenNotThrown) {
    Inner inner{1.0f, "bad \xFF byte"};
    std::string text;
    EXPECT_NO_THROW(text = ToJson(inner));
    Inner read;
    EXPECT_TRUE(FromJson(text, read)) << text;
    EXPECT_EQ(read.V, 1.0f);
}

TEST(JsonTest, FloatsUseTheirShortestForm) {
    struct Case {
        float Value;
        const char* Text;
    };
    // Rounding leaves the float range at about 3.40282357e+38. The text 3.4028235e+38 lies below
    // that and reads back as the maximum, while 3.4028236e+38 in the wrong-type test lies above it
    // and is refused.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1.0"},
        {1e-7f, "1e-07"},
        {123456.7f, "123456.7"},
        {3.4e38f, "3.4e+38"},
        {-2.5f, "-2.5"},
        {7.038531e-26f, "7.038531e-26"},  // narrowing the double directly would miss this one
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        // The extremes' shortest texts lie just outside the float range as doubles and still read back.
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::lowest(), "-3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DumpJson(JsonFloat(c.Value), false), c.Text);
        Inner written{c.Value, ""};
        Inner read;
        ASSERT_TRUE(FromJson(ToJson(written), read));
        // Bits are compared instead of values, because == would also accept a zero of the wrong
        // sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read.V), std::bit_cast<std::uint32_t>(c.Value)) << c.Text;
    }
}

// The step is not a power of two, so the low bits vary along with the exponent, and about 65,550
// patterns are tried. The counter needs 64 bits: a 32-bit one would wrap before reaching the end
// and loop forever.
TEST(JsonTest, FloatsReadBackBitExact) {
    // A spread of bit patterns over every exponent, both signs.
    for (std::uint64_t bits = 0; bits < (1ull << 32); bits += 65521) {
        float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // Infinities and NaN are written as zero and so cannot read back as themselves.
        if (!std::isfinite(value)) continue;
        float read = 0.0f;
        ordered_json json;
        ASSERT_TRUE(ParseJson(DumpJson(JsonFloat(value), false), json));
        ASSERT_TRUE(JsonReadValue(json, read));
        ASSERT_EQ(std::bit_cast<std::uint32_t>(read), bits) << DumpJson(JsonFloat(value), false);
    }
}

TEST(JsonTest, NonFiniteNumbersAreWrittenAsZero) {
    LogCapture log;
    Sample s;
    s.B = std::numeric_limits<float>::quiet_NaN();
    s.C = -std::numeric_limits<double>::infinity();
    s.Triple[1] = std::numeric_limits<float>::infinity();
    ordered_json json = ToJsonValue(s);
    EXPECT_EQ(json["B"], 0.0);
    EXPECT_EQ(json["C"], 0.0);
    EXPECT_EQ(json["Triple"][1], 0.0);
    // One warning per replaced number, in field order: B, C, then Triple[1], which makes the array
    // element the third line.
    ASSERT_EQ(log.Count(LogLevel::WARNING), 3);
    EXPECT_NE(log.Lines[2].Text.find("'Triple[1]'"), std::string::npos) << log.Lines[2].Text;
}

// Changing the copy afterwards must not reach the source, neither through a list element nor
// through a nested record.
TEST(JsonTest, DeepCopyCopiesEveryFieldIndependently) {
    Sample source = Modified();
    Sample copy;
    DeepCopy(copy, source);
    EXPECT_TRUE(RecordsEqual(copy, source));
    copy.List[0].Name = "changed";
    copy.Nested.V = 99.0f;
    EXPECT_EQ(source.List[0].Name, "only");
    EXPECT_EQ(source.Nested.V, -1.25f);

    Sample longer;
    // The target starts longer than the source, so the copy has to shrink it from five elements to
    // one and not merely overwrite the first.
    longer.List.resize(5);
    DeepCopy(longer, source);
    EXPECT_EQ(longer.List.size(), 1u);
    EXPECT_TRUE(RecordsEqual(longer, source));
}

// Each change touches a single place, some deep inside lists. The smallest possible step in B or C
// must count too, so the comparison may not use a tolerance.
TEST(JsonTest, RecordsEqualNoticesAChangeInAnyField) {
    const std::vector<std::function<void(Sample&)>> changes = {
        [](Sample& s) { s.Flag = !s.Flag; },
        [](Sample& s) { s.A++; },
        [](Sample& s) { s.Big--; },
        [](Sample& s) { s.B = std::nextafter(s.B, 1.0f); },  // one unit in the last place
        [](Sample& s) { s.C = std::nextafter(s.C, 1.0); },
        [](Sample& s) { s.S += " "; },
        [](Sample& s) { s.E = Mode::X; },
        [](Sample& s) { s.Nested.Name = "other"; },
        [](Sample& s) { s.List[1].V = 0.0f; },
        [](Sample& s) { s.List.pop_back(); },
        [](Sample& s) { s.Switches[1] = true; },
        [](Sample& s) { s.Triple[2] = 0.0f; },
        [](Sample& s) { s.Grid[1].push_back(4); },
        [](Sample& s) { s.When.Millisecond++; },
        [](Sample& s) { s.Color.G = 21; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Sample changed;
        changes[i](changed);
        EXPECT_FALSE(RecordsEqual(changed, Sample{})) << "change " << i;
    }
    // Without this check, a comparison that always returned false would pass the loop above.
    EXPECT_TRUE(RecordsEqual(Sample{}, Sample{}));
}

TEST(JsonTest, FieldsCanBeListedAndCopiedByName) {
    EXPECT_EQ(FieldNames<Inner>(), (std::vector<std::string>{"V", "Name"}));
    EXPECT_EQ(FieldNames<Sample>().front(), "Flag");
    EXPECT_EQ(FieldNames<Sample>().size(), Sample::Fields().Entries().size());

    // The target comes first in CopyField: the two named members of loaded take the factory values
    // and all others stay modified.
    Sample factory;
    Sample loaded = Modified();
    ASSERT_TRUE(CopyField(loaded, factory, "Nested"));
    ASSERT_TRUE(CopyField(loaded, factory, "List"));
    Sample expected = Modified();
    expected.Nested = factory.Nested;
    expected.List = factory.List;
    EXPECT_TRUE(RecordsEqual(loaded, expected));

    LogCapture log;
    // An unknown name is refused with a logged error, and the record stays as the two earlier
    // copies left it.
    EXPECT_FALSE(CopyField(loaded, factory, "Nope"));
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
    EXPECT_TRUE(RecordsEqual(loaded, expected));
}

struct Base {
    int Shared = 1;
};
struct Derived : Base {
    std::string Own = "own";
    static const auto& Fields() {
        // In C++ &Derived::Shared has the type int Base::*, not int Derived::*, so the field list
        // must accept members whose class is a base of the record.
        static const auto fields =
            JsonFields<Derived>(JsonField("Shared", &Derived::Shared), JsonField("Own", &Derived::Own));
        return fields;
    }
};

TEST(JsonTest, MembersMayComeFromABaseClass) {
    Derived d;
    d.Shared = 7;
    EXPECT_EQ(ToJson(d), R"({"Shared":7,"Own":"own"})");
    Derived read;
    ASSERT_TRUE(FromJson(R"({"Shared":9})", read));
    EXPECT_EQ(read.Shared, 9);
}

// The value functions work without a surrounding record, here on a plain list. A failed read
// returns false and leaves the number at 4.
TEST(JsonTest, PlainValuesReadAndWriteOutsideRecords) {
    std::vector<Inner> items{Inner{1.5f, "a"}, Inner{0.1f, "b"}};
    ordered_json json = JsonWriteValue(items);
    EXPECT_EQ(DumpJson(json, false), R"([{"V":1.5,"Name":"a"},{"V":0.1,"Name":"b"}])");
    std::vector<Inner> read;
    ASSERT_TRUE(JsonReadValue(json, read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].V, 0.1f);
    EXPECT_EQ(read[1].Name, "b");
    int number = 4;
    EXPECT_FALSE(JsonReadValue(ordered_json("x"), number));
    EXPECT_EQ(number, 4);
}

}  // namespace
}  // namespace nimbrel
