// The two filter pages' views: each named choice is the toolbar's button at its index, titled with
// its key, so a choice the page reads by index is the one the user sees under that title.
#include "races/RaceFilterByLeagueView.h"
#include "races/RaceFilterByPanKouView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "races/MultiButtonLeagueSelectView.h"
#include "races/MultiButtonPanKouSelectView.h"
#include "tests/support/UITest.h"
#include "ui/IndicatorToolbar.h"

#include <gtest/gtest.h>

namespace {

class RaceFilterPageViews : public testsupport::UITest { };

TEST_F(RaceFilterPageViews, EachNamedChoiceIsTheToolbarsButtonAtItsIndex)
{
    RaceFilterByLeagueView league;
    RaceFilterByPanKouView panKou;
    struct Case {
        const RaceFilterPageView& view;
        std::shared_ptr<kit::Button> button;
        uint64_t index;
        const char* key;
    };
    const Case cases[] = {
        { league, league.allButton(), 0, "all" },
        { league, league.simplifiedButton(), 1, "simplified" },
        { league, league.zucaiButton(), 2, "zucai" },
        { league, league.jingcaiButton(), 3, "jingcai" },
        { league, league.danchangButton(), 4, "danchang" },
        { panKou, panKou.rangQiuButton(), 0, "filter_rangqiu" },
        { panKou, panKou.daXiaoButton(), 1, "filter_daxiaoqiu" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(c.button);
        ASSERT_LT(c.index, c.view.toolbar()->buttons().size());
        EXPECT_EQ(c.view.toolbar()->buttons()[c.index], c.button);
        EXPECT_EQ(c.button->titleForState(kit::ControlStateNormal), kit::localizedString(c.key));
    }
    EXPECT_EQ(league.toolbar()->buttons().size(), 5u);
    EXPECT_EQ(panKou.toolbar()->buttons().size(), 2u);
    EXPECT_TRUE(dynamic_cast<MultiButtonLeagueSelectView*>(league.selectView().get()));
    EXPECT_TRUE(dynamic_cast<MultiButtonPanKouSelectView*>(panKou.selectView().get()));
}

}
