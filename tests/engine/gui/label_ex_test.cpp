// Extended labels: characterwise fades in and out, their timing over small
// and large time steps, pausing, restarting, texts without characters,
// times that would never use a time step up, and the layout element.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gui/gui_label_ex.h"
#include "engine/scene_text_ex.h"
#include "widget_fixture.h"

namespace {

using Gui::LabelEx;

// Runs characterwise fades with chosen time steps and reads the alpha of each character after
// them. A label comes either from a layout with a fade element or from code that starts the fade
// by hand, and update then lays out the text and moves the fade on. The first update after a start
// must come before any check, as it counts the characters and gives them their starting alpha.
// Each loaded or made label replaces the one before it.
class LabelExTest : public WidgetFixture {
protected:
    // A label of ten characters with a fade from the layout element.
    LabelEx* loadFade(const std::string& fadeAttributes, const char* text = "ABCDEFGHIJ")
    {
        load(std::string("<label_ex id=\"t\"><text font=\"../fonts/small.font\">") + text +
             "</text><characterwise_fade " + fadeAttributes + "/></label_ex>");
        // EXPECT and not ASSERT, since ASSERT needs a function that returns void. Callers may get
        // null after a failed load.
        EXPECT_FALSE(loadFailed());
        return find<LabelEx>("t");
    }
    LabelEx* make(const std::wstring& text)
    {
        empty();
        auto* label = new LabelEx(*gui, Gui::WidgetId("t"));
        label->setFont(FontMan::instance()->findOrLoadResource("fonts/small"));
        label->setText(text);
        gui->addWidget(label);
        return label;
    }
    // A reference into the label's scene text: a test that needs the values after the next load
    // has to copy them.
    static const std::vector<float>& alphas(LabelEx& label) { return label.getSceneTextEx().getCharacterAlphas(); }
    static bool all(LabelEx& label, float alpha)
    {
        // Compares exactly, so a finished fade must land on 0 or 1 and not near it. It also holds
        // for a label without characters, which is why tests check the size first where that
        // matters.
        const std::vector<float>& a = alphas(label);
        return std::all_of(a.begin(), a.end(), [alpha](float x) { return x == alpha; });
    }
};

TEST_F(LabelExTest, CharactersFadeInOneAfterAnotherAndTheFadeEnds)
{
    struct Case {
        int timeMs;
        int delayMs;
    };
    // The first case overlaps the characters' fades, the second leaves a gap between them.
    for (const Case c : {Case{100, 50}, Case{100, 300}}) {
        SCOPED_TRACE(testing::Message() << c.timeMs << " ms per character, " << c.delayMs << " ms apart");
        LabelEx* label = loadFade("in=\"1\" time_per_char_ms=\"" + std::to_string(c.timeMs) +
                                  "\" next_char_delay_ms=\"" + std::to_string(c.delayMs) + "\"");
        ASSERT_NE(label, nullptr);
        update();
        ASSERT_EQ(alphas(*label).size(), 10u) << "counted after the text was laid out";
        EXPECT_TRUE(all(*label, 0.0f)) << "invisible after the first update";
        EXPECT_TRUE(label->isFadingIn());

        std::vector<int> doneAt(10, -1);
        int endedAt = -1;
        // The limit only stops a fade that never ends: the longer case should take 300 * 9 + 100 =
        // 2800 ms.
        for (int ms = 10; ms <= 4000 && endedAt < 0; ms += 10) {
            update(1, 0.01);
            for (size_t k = 0; k < 10; ++k)
                if (doneAt[k] < 0 && alphas(*label)[k] >= 1.0f)
                    doneAt[k] = ms;
            if (!label->isFadingIn())
                endedAt = ms;
        }
        for (int k = 0; k < 10; ++k) {
            // Character k starts after k delays and then needs its own time: with 100 and 50 ms,
            // character 3 is done at 50 * 3 + 100 = 250 ms. The tolerance is one and a half steps.
            EXPECT_NEAR(doneAt[k], c.delayMs * k + c.timeMs, 15) << "character " << k;
            if (k > 0 && c.delayMs > c.timeMs) {
                EXPECT_LE(doneAt[k - 1], c.delayMs * k) << "done before the next starts";
            }
        }
        // The fade ends with the last character, at 550 ms in the first case and 2800 ms in the
        // second.
        EXPECT_NEAR(endedAt, c.delayMs * 9 + c.timeMs, 25);
        EXPECT_TRUE(all(*label, 1.0f));
    }
}

TEST_F(LabelExTest, OneLargeStepIsCutIntoSubStepsAsIfItWereManySmallOnes)
{
    LabelEx* large = loadFade("in=\"1\" time_per_char_ms=\"100\" next_char_delay_ms=\"300\"");
    update();
    // With starts at 0, 300, 600 and 900 ms and 100 ms each, four characters should be done after
    // 1050 ms.
    update(1, 1.05);
    // Copied, because the next load replaces this label.
    const std::vector<float> afterOne = alphas(*large);

    LabelEx* small = loadFade("in=\"1\" time_per_char_ms=\"100\" next_char_delay_ms=\"300\"");
    update();
    // 105 steps of 10 ms make up the same 1.05 s.
    update(105, 0.01);
    ASSERT_EQ(afterOne.size(), 10u);
    const auto done = [](const std::vector<float>& a) { return std::count(a.begin(), a.end(), 1.0f); };
    // Taken whole, the step would finish the first character and start only
    // the second.  Each delay may end a sub-step late, as time beyond it is
    // not carried over: one character behind at most.
    EXPECT_GE(done(afterOne), 3);
    // With four done in small steps, at least three must be done in the large one. The count is
    // signed, so a large step that is ahead passes as well.
    EXPECT_LE(done(alphas(*small)) - done(afterOne), 1);
    // Rising when read from the back means that no character is more visible than the one before
    // it.
    EXPECT_TRUE(std::is_sorted(afterOne.rbegin(), afterOne.rend())) << "in order";
}

TEST_F(LabelExTest, AFadeOutTakesTheFirstCharacterFirstAndEndsInvisible)
{
    LabelEx* label = loadFade("in=\"0\" time_per_char_ms=\"100\" next_char_delay_ms=\"50\"");
    update();
    EXPECT_TRUE(all(*label, 1.0f));
    // After 80 ms character 0 is near the end of its 100 ms, character 1 began at 50 ms and
    // character 9 is not due before 450 ms.
    update(8, 0.01);
    EXPECT_LT(alphas(*label)[0], alphas(*label)[1]);
    EXPECT_EQ(alphas(*label)[9], 1.0f);
    // One more second, well past the 550 ms of the whole fade.
    update(100, 0.01);
    EXPECT_FALSE(label->isFadingOut());
    EXPECT_TRUE(all(*label, 0.0f));
}

TEST_F(LabelExTest, APausedFadeHoldsItsStartUntilResumed)
{
    for (bool in : {true, false}) {
        SCOPED_TRACE(in ? "in" : "out");
        LabelEx* label = loadFade(std::string("in=\"") + (in ? "1" : "0") +
                                  "\" time_per_char_ms=\"100\" next_char_delay_ms=\"50\" paused=\"1\"");
        // Half a second would nearly complete a running fade of 550 ms. Paused, it only gets its
        // starting alpha: 0 for a fade in, 1 for a fade out.
        update(50, 0.01);
        EXPECT_TRUE(label->isCharacterwiseFadePaused());
        EXPECT_TRUE(all(*label, in ? 0.0f : 1.0f));
        label->setCharacterwiseFadePaused(false);
        update(100, 0.01);
        EXPECT_FALSE(label->isFadingIn() || label->isFadingOut());
        EXPECT_TRUE(all(*label, in ? 1.0f : 0.0f));
    }
    log.clear();
    // The last fade has ended, so there is nothing to pause, and the log must name the condition
    // that was not met.
    find<LabelEx>("t")->setCharacterwiseFadePaused(true);
    EXPECT_TRUE(log.contains("fadingIn_ || fadingOut_"));
}

TEST_F(LabelExTest, StartingAgainStartsOverOrReplacesTheRunningFade)
{
    LabelEx* label = loadFade("in=\"1\" time_per_char_ms=\"100\" next_char_delay_ms=\"50\"");
    update();
    update(30, 0.01);
    EXPECT_GT(alphas(*label)[0], 0.0f);
    // The methods take seconds and the layout attributes milliseconds: 0.1 and 0.05 are the same
    // times as above.
    label->startCharacterwiseFadeIn(0.1, 0.05);
    EXPECT_TRUE(log.contains("Gui::LabelEx::startCharacterwiseFadeIn(): was already fading in! starting over", 4));
    update();
    EXPECT_TRUE(all(*label, 0.0f));

    label->startCharacterwiseFadeOut(0.1, 0.05);
    EXPECT_TRUE(log.contains("Gui::LabelEx::startCharacterwiseFadeOut(): was fading in! replacing with fade out", 4));
    EXPECT_TRUE(label->isFadingOut());
    EXPECT_FALSE(label->isFadingIn());
    update();
    // The new fade starts from full alpha, though the fade in it replaces had the characters at 0.
    EXPECT_TRUE(all(*label, 1.0f));
}

TEST_F(LabelExTest, AnEmptyTextEndsTheFadeAtOnceAndAHiddenOneWaitsForItsText)
{
    LabelEx* label = make(L"");
    label->startCharacterwiseFadeIn(0.1, 0.05);
    // No characters and nothing left to lay out: one update is enough to end the fade.
    update(1, 0.01);
    EXPECT_FALSE(label->isFadingIn());

    // A hidden node lays nothing out: no characters yet, but the fade waits.
    label = make(L"ABCD");
    label->setVisible(false);
    label->startCharacterwiseFadeIn(0.1, 0.05);
    // Having no characters yet must not be taken for an empty text, or the fade would be over
    // before the label is shown.
    update(5, 0.01);
    EXPECT_TRUE(label->isFadingIn());
    label->setVisible(true);
    update();
    // Checked first, as the next line would also pass for a label with no characters.
    ASSERT_EQ(alphas(*label).size(), 4u);
    EXPECT_TRUE(all(*label, 0.0f));
}

TEST_F(LabelExTest, TimesThatGiveNoSubStepStillEndEveryUpdateAndTheFade)
{
    struct Case {
        double timePerChar;
        double delay;
    };
    // A sub-step cut from a zero or negative time would never use up the update's time, so each of
    // these must be handled apart.
    for (const Case c : {Case{0.1, 0.0}, Case{0.0, 0.05}, Case{-0.1, 0.05}, Case{0.0, 0.0}}) {
        SCOPED_TRACE(testing::Message() << c.timePerChar << " s per character, " << c.delay << " s apart");
        LabelEx* label = make(L"ABCD");
        label->startCharacterwiseFadeIn(c.timePerChar, c.delay);
        // Even a fade that takes no time shows its starting alpha first, in an update of zero
        // length.
        update(1, 0.0);
        EXPECT_TRUE(all(*label, 0.0f));
        update(100, 0.05);
        EXPECT_FALSE(label->isFadingIn());
        EXPECT_TRUE(all(*label, 1.0f));
    }
}

TEST_F(LabelExTest, TimesFarBelowAFrameAreLoggedAndEndTheFadeInAFewUpdates)
{
    log.clear();
    loadFade("in=\"1\" time_per_char_ms=\"0.5\" next_char_delay_ms=\"0\"");
    EXPECT_FALSE(log.contains("characterwise fade of")) << "ordinary times are not logged";
    // Above zero, so a test for zero or less does not catch it, yet a 50 ms update cut into steps
    // this short would need about 5e301 of them.
    LabelEx* label = loadFade("in=\"1\" time_per_char_ms=\"1e-300\" next_char_delay_ms=\"1e-300\"");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(log.contains("LabelEx: \"gui/layout.xml\": a characterwise fade of 1e-300 ms a character"));
    update(3, 0.05);
    EXPECT_FALSE(label->isFadingIn());
    EXPECT_TRUE(all(*label, 1.0f));
}

TEST_F(LabelExTest, MissingFadeAttributesFailTheLoad)
{
    // Each string leaves out a different one of the three required attributes.
    for (const char* attributes : {"time_per_char_ms=\"1\" next_char_delay_ms=\"1\"",
                                   "in=\"1\" next_char_delay_ms=\"1\"", "in=\"1\" time_per_char_ms=\"1\""}) {
        SCOPED_TRACE(attributes);
        // Without this, the exception logged for the previous case would satisfy the check.
        log.clear();
        load(std::string("<label_ex><characterwise_fade ") + attributes + "/></label_ex>");
        EXPECT_TRUE(failedWith("ExceptionXml_RequiredAttributeMissing"));
    }
    log.clear();
    // All attributes are present here, but "yes" is no valid value for in, which is a different
    // error from a missing one.
    load("<label_ex><characterwise_fade in=\"yes\" time_per_char_ms=\"1\" next_char_delay_ms=\"1\"/></label_ex>");
    EXPECT_TRUE(failedWith("ExceptionXml_BadValueFormat"));
}

}  // namespace
