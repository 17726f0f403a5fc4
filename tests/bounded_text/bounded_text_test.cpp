/*
 * Tests copying text into fixed char fields and repairing fields filled elsewhere. Both calls take
 * the size from the array and report by their result whether the text was kept whole or the field
 * was already in order.
 */
#include "bounded_text/bounded_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "test_support/log_capture.h"

namespace {

// The sources are split before the d because a hex escape would swallow it as another digit.
struct CopyCase {
    const char* source;
    const char* expected;
    bool fits;
};

TEST(BoundedText, CopiesWhatFitsTerminatesAndZeroesTheRest)
{
    // A field of 6 bytes holds 5 characters.
    const CopyCase cases[] = {
        {"", "", true},
        {"abcde", "abcde", true},
        {"abcdef", "abcde", false},
        {nullptr, "", true},
        // A three-byte character (U+20AC) is never cut inside.
        {"a\xE2\x82\xAC" "d", "a\xE2\x82\xAC" "d", true},
        {"ab\xE2\x82\xAC" "d", "ab\xE2\x82\xAC", false},
        {"abc\xE2\x82\xAC", "abc", false},
        {"abcd\xC3\xA9", "abcd", false},
    };
    for (const CopyCase& c : cases) {
        LogCapture log;
        char field[6];
        // The fill makes any byte the copy fails to write show up in the zero check below.
        std::memset(field, 'x', sizeof field);
        EXPECT_EQ(copyTextBounded(field, c.source, "Test field"), c.fits) << c.expected;
        EXPECT_STREQ(field, c.expected);
        for (size_t i = std::strlen(c.expected); i < sizeof field; ++i)
            EXPECT_EQ(field[i], 0) << c.expected << " byte " << i;
        // A message is expected exactly when the text was cut. For ab, a three-byte character and
        // d that is 6 bytes against room for 5, so the d goes.
        EXPECT_EQ(log.contains("Test field: text \"", 3), !c.fits) << c.expected;
    }
}

TEST(BoundedText, TheCutIsLoggedWithTheFieldsLimit)
{
    LogCapture log;
    char field[4];
    copyTextBounded(field, "longer", "TItem::Set(): name");
    EXPECT_TRUE(log.contains("TItem::Set(): name: text \"lon...\" is longer than 3 characters, truncated", 3));
}

TEST(BoundedText, AFieldFromOutsideIsTerminatedAndCleanedAfterItsText)
{
    char field[6] = {'a', 'b', 0, 'x', 'y', 'z'};
    EXPECT_FALSE(terminateTextField(field));
    // The explicit lengths are needed because the strings hold zeros, which would end them early.
    EXPECT_EQ(std::string(field, sizeof field), std::string("ab\0\0\0\0", 6));
    char full[4] = {'a', 'b', 'c', 'd'};
    EXPECT_FALSE(terminateTextField(full));
    // With no terminator present, the last character is given up for one.
    EXPECT_STREQ(full, "abc");
    char good[4] = {'a', 0, 0, 0};
    EXPECT_TRUE(terminateTextField(good));
}

}  // namespace
