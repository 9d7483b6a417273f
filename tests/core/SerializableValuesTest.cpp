/*
 * Sends records through JSON and back. Lists of a small record travel inside a wrapper object,
 * text without that wrapper is refused, and vectors and quaternions keep their components and
 * member names. The record lists its fields in a static table built on first use.
 */
#include <gtest/gtest.h>

#include "core/CustomSerializable.h"
#include "core/JsonHelper.h"
#include "support/EngineFixture.h"

using namespace nimbrel;
using nimbrel::testing::LogCapture;

namespace {
struct Banner {
    std::string Name;
    int Order = 0;
    static const JsonFieldTable<Banner>& Fields() {
        static const auto fields =
            JsonFields<Banner>(JsonField("Name", &Banner::Name), JsonField("Order", &Banner::Order));
        return fields;
    }
};
}  // namespace

TEST(JsonHelper, ArraysTravelAsTheItemsMemberOfAnObject) {
    EXPECT_TRUE(JsonHelper::FromJson<Banner>(R"({"Items":[]})").empty());

    std::vector<Banner> banners{{"Summer cup", 2}, {"New map", 1}};
    std::string text = JsonHelper::ToJson(banners);
    EXPECT_EQ(text, R"({"Items":[{"Name":"Summer cup","Order":2},{"Name":"New map","Order":1}]})");
    // Reads back the indented form, while the check above fixes the compact form character by
    // character.
    std::vector<Banner> back = JsonHelper::FromJson<Banner>(JsonHelper::ToJson(banners, true));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].Name, "Summer cup");
    EXPECT_EQ(back[1].Order, 1);
}

TEST(JsonHelper, TextThatIsNoWrapperGivesNothingAndALogLine) {
    LogCapture log;
    // The list starts with an entry because a failed read must empty it, not leave the old
    // content.
    std::vector<Banner> items{{"stale", 1}};
    for (const char* text : {"[1,2]", "not json", ""}) {
        EXPECT_FALSE(JsonHelper::TryFromJson(text, items)) << text;
        EXPECT_TRUE(items.empty()) << text;
    }
    // One error line per text: the array is valid JSON but has no wrapper, so it counts as well.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 3);
}

TEST(CustomSerializable, ValuesKeepTheirComponentsAndMemberNames) {
    // 1e-7f would turn into 0 if components were rounded to a few decimals.
    const Vector3 position(1.5f, -2.25f, 1e-7f);
    const Quaternion rotation = Quaternion::Euler(10, 20, 30);
    CustomSerializable::Vector3 v(position);
    CustomSerializable::Quaternion q(rotation);
    EXPECT_EQ(v.ToVector3(), position);
    EXPECT_EQ(q.ToQuaternion().x, rotation.x);
    EXPECT_EQ(q.ToQuaternion().w, rotation.w);

    EXPECT_EQ(ToJson(CustomSerializable::Vector3(1, 2, 3)), R"({"X":1.0,"Y":2.0,"Z":3.0})");
    CustomSerializable::Quaternion read;
    ASSERT_TRUE(FromJson(ToJson(q), read));
    EXPECT_EQ(read, q);
    EXPECT_EQ(FieldNames<CustomSerializable::Quaternion>(), (std::vector<std::string>{"X", "Y", "Z", "W"}));
}
