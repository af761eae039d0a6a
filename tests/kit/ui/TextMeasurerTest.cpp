#include "kit/ui/Label.h"
#include "kit/ui/PangoTextMeasurer.h"
#include "tests/support/DeterministicTextMeasurer.h"
#include "tests/support/UITest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

using kit::AttributedString;
using kit::Font;
using kit::Size;
using kit::TextMeasurer;

namespace {

constexpr double Unbounded = TextMeasurer::Unbounded;

TEST(DeterministicTextMeasurer, SizesCanBeWorkedOutByHand)
{
    kit::DeterministicTextMeasurer m;
    struct Case {
        const char* text;
        double fontSize;
        double maxWidth;
        int lines;
        Size expected;
    };
    const Case cases[] = {
        { "Hello 世界", 12, Unbounded, 0, { 60, 15 } },
        { "", 12, Unbounded, 0, { 0, 0 } },
        { "aaaa bbbb", 10, 30, 0, { 20, 25 } }, // wraps at the blank, which takes no room
        { "aaaa bbbb", 10, 45, 0, { 45, 12.5 } }, // fits exactly
        { "一二三四五", 10, 25, 0, { 20, 37.5 } }, // CJK breaks anywhere
        { "abcdefgh", 10, 20, 0, { 20, 25 } }, // a word too wide alone breaks inside
        { "ab 一二", 10, 25, 0, { 25, 25 } }, // "ab 一" then "二"
        { "a\nbb", 10, Unbounded, 0, { 10, 25 } },
        { "a\n", 10, Unbounded, 0, { 5, 12.5 } }, // a final line break adds no line
        { "a\n\nb", 10, Unbounded, 0, { 5, 37.5 } },
        { "一二三四五", 10, 25, 2, { 20, 25 } }, // line cap
        { "aaaa bbbb", 10, Unbounded, 1, { 45, 12.5 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(m.sizeOfText(c.text, Font::systemFontOfSize(c.fontSize), c.maxWidth, c.lines), c.expected) << c.text << " in " << c.maxWidth;
}

TEST(DeterministicTextMeasurer, RunsOfDifferentFontsShareALine)
{
    kit::DeterministicTextMeasurer m;
    AttributedString s("ab", { Font::systemFontOfSize(10), std::nullopt });
    s.append("cd", { Font::boldSystemFontOfSize(20), std::nullopt });
    EXPECT_EQ(m.sizeOfText(s, Unbounded, 0), (Size { 30, 25 }));
    EXPECT_EQ(m.lineHeight(Font::systemFontOfSize(12)), 15);
}

TEST(PangoTextMeasurer, MeasuresInThePinnedFace)
{
    kit::PangoTextMeasurer m;
    Font font = Font::systemFontOfSize(14);
    Size one = m.sizeOfText("比赛", font);
    Size two = m.sizeOfText("比赛比赛", font);
    EXPECT_GT(one.width, 20);
    EXPECT_NEAR(two.width, 2 * one.width, 0.5);
    EXPECT_GT(one.height, 14);
    EXPECT_EQ(m.lineHeight(font), one.height);
    EXPECT_GE(m.sizeOfText("Kaxolin", Font::boldSystemFontOfSize(14)).width, m.sizeOfText("Kaxolin", font).width);
    // Wrapping within a width adds lines; a line cap takes them away again.
    Size wrapped = m.sizeOfText("比赛比赛比赛比赛", font, one.width + 1);
    EXPECT_LE(wrapped.width, one.width + 1);
    EXPECT_NEAR(wrapped.height, 4 * one.height, 1);
    EXPECT_NEAR(m.sizeOfText("比赛比赛比赛比赛", font, one.width + 1, 2).height, 2 * one.height, 1);
    EXPECT_NEAR(m.sizeOfText("比赛\n比赛\n比赛", font, TextMeasurer::Unbounded, 2).height, 2 * one.height, 1);
    EXPECT_EQ(m.sizeOfText("", font), Size {});
}

// Sizes are kept by what decides them: asking again, or asking for the same text at another width,
// in another font or with another number of lines, gives what measuring it afresh gives, also
// once the kept sizes have turned over.
TEST(PangoTextMeasurer, KeptSizesAreTheSizesMeasured)
{
    kit::PangoTextMeasurer kept;
    Font font = Font::systemFontOfSize(14);
    const std::string text = "比赛比赛比赛 Kaxolin 比赛";
    for (int round = 0; round < 2; ++round) {
        kit::PangoTextMeasurer fresh;
        for (double width : { TextMeasurer::Unbounded, 80.0, 40.0 }) {
            for (int lines : { 0, 1, 2 }) {
                for (const Font& f : { font, Font::boldSystemFontOfSize(14), Font::systemFontOfSize(9) })
                    EXPECT_EQ(kept.sizeOfText(text, f, width, lines), fresh.sizeOfText(text, f, width, lines)) << width << " " << lines;
            }
        }
        // Enough other texts to turn the kept sizes over.
        for (size_t i = 0; i < kit::PangoTextMeasurer::SizeCacheCapacity + 10; ++i)
            kept.sizeOfText(std::to_string(i), Font::systemFontOfSize(3));
    }
}

// Any thread may measure, each in a context of its own: threads measuring at once with one
// measurer (and its shared kept sizes) or with measurers of their own get the main thread's sizes.
TEST(PangoTextMeasurer, EveryThreadMeasuresAlike)
{
    struct Case {
        std::string text;
        Font font;
        double width;
        int lines;
    };
    const std::vector<Case> cases = {
        { "比赛比赛比赛 Kaxolin 比赛", Font::systemFontOfSize(14), TextMeasurer::Unbounded, 0 },
        { "比赛比赛比赛 Kaxolin 比赛", Font::boldSystemFontOfSize(14), 80, 2 },
        { "2026/12/16 19:30", Font::systemFontOfSize(10), 40, 0 },
        { "Kaxolin\n比分 3:1", Font::boldSystemFontOfSize(9), TextMeasurer::Unbounded, 1 },
    };
    constexpr int Rounds = 20;
    // Each round's texts are new, so every thread measures rather than finds kept sizes.
    auto textOf = [](const Case& c, int round) { return c.text + std::to_string(round); };

    kit::PangoTextMeasurer shared;
    std::vector<std::vector<Size>> measured(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < measured.size(); ++t) {
        threads.emplace_back([&, t] {
            std::optional<kit::PangoTextMeasurer> own;
            if (t % 2)
                own.emplace();
            const kit::PangoTextMeasurer& m = own ? *own : shared;
            for (int round = 0; round < Rounds; ++round) {
                for (const auto& c : cases)
                    measured[t].push_back(m.sizeOfText(textOf(c, round), c.font, c.width, c.lines));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();

    kit::PangoTextMeasurer main;
    for (size_t t = 0; t < measured.size(); ++t) {
        ASSERT_EQ(measured[t].size(), Rounds * cases.size());
        for (int round = 0; round < Rounds; ++round) {
            for (size_t i = 0; i < cases.size(); ++i) {
                const Case& c = cases[i];
                EXPECT_EQ(measured[t][round * cases.size() + i], main.sizeOfText(textOf(c, round), c.font, c.width, c.lines)) << "thread " << t << ": " << textOf(c, round);
            }
        }
    }
}

class LabelTest : public testsupport::UITest { };

TEST_F(LabelTest, FitsOneLineUnlessMoreAreAllowed)
{
    kit::Label label;
    label.setFont(Font::systemFontOfSize(12));
    label.setText("aaaa bbbb");
    // One line: the natural width, whatever width is offered.
    EXPECT_EQ(label.sizeThatFits({ 30, 0 }), (Size { 54, 15 }));
    label.setNumberOfLines(0);
    EXPECT_EQ(label.sizeThatFits({ 30, 0 }), (Size { 24, 30 }));
    EXPECT_EQ(label.sizeThatFits({ 0, 0 }), (Size { 54, 15 })); // no width: unbounded
    label.setFrame({ 5, 6, 30, 0 });
    label.sizeToFit();
    EXPECT_EQ(label.frame(), kit::Rect(5, 6, 24, 30));

    AttributedString a("@Ann：", { std::nullopt, kit::Color::blueColor() });
    a.append("hi");
    label.setAttributedText(a);
    EXPECT_EQ(label.text(), "@Ann：hi");
    EXPECT_EQ(label.attributedText().runs().size(), 2u);
    EXPECT_EQ(label.attributedText().runs()[1].attributes.color, kit::Color::blackColor());
    EXPECT_EQ(label.sizeThatFits({}), (Size { 6 * 4 + 12 + 12, 15 }));
}

}
