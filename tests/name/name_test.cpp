/*
 * Fixes the CRC values that texts hash to, and the rules for names made of a text group and an
 * instance number. A text is registered as a group in a table of its kind, and a name holds the
 * group's index with an instance, where -1 means no particular one. Groups and instance counters
 * outlive a single test, so exact instance numbers are expected only for a kind that no other test
 * here uses.
 */
#include "name/name.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support/log_capture.h"

namespace {

struct NodeKind;
struct WidgetKind;
struct FreshKind;

TEST(Crc32, EngineValuesAreTheZipCrcWithBytesReversed)
{
    struct Case {
        std::string text;
        uint32_t expected;
    };
    // The expected values are the usual CRC with its four bytes in reverse order: 35 24 41 C2
    // becomes C2 41 24 35.
    const Case cases[] = {
        {"", 0u},
        {"abc", 0xC2412435u},            // zip CRC 0x352441C2
        {"123456789", 0x2639F4CBu},      // zip CRC 0xCBF43926
        {"The quick brown fox jumps over the lazy dog", 0x39A34F41u},  // 0x414FA339
    };
    for (const auto& c : cases) {
        EXPECT_EQ(crc32OfStdString(c.text), c.expected) << c.text;
        EXPECT_EQ(crc32OfString(c.text.c_str()), c.expected) << c.text;
        EXPECT_EQ(crc32(c.text.data(), static_cast<uint32_t>(c.text.size())), c.expected);
    }
    // Bytes above 0x7F would expose sign extension where char is signed, and the zero in the
    // middle shows that the length ends the data, not a terminator.
    const unsigned char high[] = {0xFF, 0x80, 0x00, 0x7F};
    EXPECT_EQ(crc32(high, 4), crc32OfStdString(std::string(reinterpret_cast<const char*>(high), 4)));
}

TEST(Name, SameTextSharesGroupAndKindsAreIndependent)
{
    Name<FreshKind>("padding");  // shifts the fresh kind's indices
    Name<NodeKind> a("door"), b(std::string("door"));
    Name<FreshKind> w("door");
    EXPECT_EQ(a.getGroupIndex(), b.getGroupIndex());
    EXPECT_TRUE(a == b);
    EXPECT_EQ(Name<NodeKind>::getGroup("door").index, a.getGroupIndex());
    EXPECT_EQ(Name<NodeKind>::getGroup("door").hash, crc32OfString("door"));
    EXPECT_NE(w.getGroupIndex(), a.getGroupIndex());
    EXPECT_EQ(w.getGroupName(), "door");
    EXPECT_EQ(a.getInstance(), -1);
    EXPECT_TRUE(a.isValid());
    EXPECT_FALSE(Name<NodeKind>().isValid());
    EXPECT_FALSE(Name<NodeKind>("door") == Name<NodeKind>("window"));
}

TEST(Name, UniqueInstancesAndFullNames)
{
    Name<WidgetKind> base("button");
    // The counter belongs to the group, not to the object asked: base, the static call and n1 take
    // 0, 1 and 2 from it in turn.
    const Name<WidgetKind> n0 = base.createUniqueName();
    const Name<WidgetKind> n1 = Name<WidgetKind>::createUniqueName("button");
    const Name<WidgetKind> n2 = n1.createUniqueName();
    EXPECT_EQ(n0.getInstance(), 0);
    EXPECT_EQ(n1.getInstance(), 1);
    EXPECT_EQ(n2.getInstance(), 2);
    EXPECT_EQ(base.getFullName(), "button_*");
    EXPECT_EQ(n0.getFullName(), "button_00");
    EXPECT_EQ(n2.getFullName(), "button_02");
    EXPECT_EQ(Name<WidgetKind>(base.getGroupIndex(), 117).getFullName(), "button_117");
}

TEST(Name, AnyInstanceMatchesAllButOrdersFirst)
{
    // A name without an instance equals both 0 and 5 although these differ, so equality is not
    // transitive and does not agree with operator<, which puts the open name first.
    Name<NodeKind> any("lamp");
    const Name<NodeKind> first(any.getGroupIndex(), 0), second(any.getGroupIndex(), 5);
    EXPECT_TRUE(any == first);
    EXPECT_TRUE(second == any);
    EXPECT_FALSE(first == second);
    EXPECT_TRUE(first != second);
    EXPECT_TRUE(any < first);
    EXPECT_TRUE(first < second);
    EXPECT_FALSE(second < any);
    Name<NodeKind> later("zzz_later_group");
    EXPECT_TRUE(second < later);
}

TEST(Name, LongGroupTextIsReportedButPrintedWhole)
{
    const std::string text(700, 'g');
    Name<NodeKind> name(text);
    LogCapture log;
    EXPECT_EQ(name.getFullName(), text + "_*");
    EXPECT_EQ(Name<NodeKind>(name.getGroupIndex(), 3).getFullName(), text + "_03");
    EXPECT_TRUE(log.contains("strlen(groupName) < sizeof(buf) - 10", 1));
    log.clear();
    // 501 letters plus "_*" make 503 characters, and a text of this length still passes the check.
    EXPECT_EQ(Name<NodeKind>(std::string(501, 'h')).getFullName().size(), 503u);
    EXPECT_TRUE(log.lines().empty());
}

TEST(Name, InvalidNamesAreReportedWithoutCrashing)
{
    LogCapture log;
    const bool equal = Name<NodeKind>() == Name<NodeKind>("x");
    EXPECT_FALSE(equal);
    EXPECT_TRUE(log.contains("isValid() && name.isValid()", 1));
    log.clear();
    EXPECT_EQ(Name<NodeKind>().getGroupName(), "");
    EXPECT_EQ(Name<NodeKind>().getFullName(), "_*");
    EXPECT_FALSE(Name<NodeKind>().createUniqueName().isValid());
    EXPECT_EQ(Name<NodeKind>(1000000, 0).getGroupName(), "");
    EXPECT_TRUE(log.contains("debug check (isValid())", 1));
    // A null text lands in the same group as an empty one.
    const char* none = nullptr;
    EXPECT_EQ(Name<NodeKind>(none).getGroupIndex(), Name<NodeKind>("").getGroupIndex());
}

}  // namespace
