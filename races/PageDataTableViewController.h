#pragma once

#include "ui/BaseTableViewRefreshController.h"
#include "ui/SelectinitialView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ResBaseInfo;

// The data centre's list of leagues, countries or teams, in one of five exclusive modes: the
// important leagues, the leagues of a country, the countries of a continent, a league search or a
// team search. Items come 1000 a page in the server's order and stand in sections by runs of equal
// initials, with a strip of the initials at the right edge that jumps to a section. A country opens
// a browser of its leagues; a league or team opens its matches. The first load starts 0.5 s after
// the view loads; later ones when the owner calls beginRefresh. A refresh that fails, or is not
// sent for want of network, clears the rows shown when they belong to another mode than its own;
// rows of its own mode stay, however many modes were set (and their loads cut short) meanwhile.
// Main thread.
class PageDataTableViewController : public BaseTableViewRefreshController, public SelectInitialViewDelegate {
public:
    static constexpr const char* CellIdentifier = "PageDataTableViewCellReuseIdentifier";
    static constexpr const char* HeaderIdentifier = "PageDataTableViewSectionHeaderReuseIdentifier";
    static constexpr uint64_t PerPage = 1000;
    static constexpr double RowHeight = 50;
    static constexpr double HeaderHeight = 20;
    // The strip shows from this many initials on.
    static constexpr size_t StripMinimumInitials = 4;
    // The search texts go out at most this many characters long.
    static constexpr size_t SearchLengthLimit = 64;

    using Items = std::vector<std::shared_ptr<ResBaseInfo>>;

    PageDataTableViewController();

    // The modes; each setter clears the other four, and neither loads nor clears the rows.
    bool important() const { return m_modeValues.important; }
    void setImportant(bool);
    const std::optional<std::string>& country() const { return m_modeValues.country; }
    void setCountry(std::optional<std::string>);
    const std::optional<std::string>& continent() const { return m_modeValues.continent; }
    void setContinent(std::optional<std::string>);
    const std::optional<std::string>& searchKeyword() const { return m_modeValues.searchKeyword; }
    void setSearchKeyword(std::optional<std::string>);
    const std::optional<std::string>& teamSearchKeyword() const { return m_modeValues.teamSearchKeyword; }
    void setTeamSearchKeyword(std::optional<std::string>);

    // Sections by runs of equal initials in the items' order, and one initial per section; an item
    // without an initial counts as the initial "#".
    static std::vector<Items> calculateInitialArray(const Items&, std::vector<std::string>& initials);

    const std::shared_ptr<SelectinitialView>& selectInitialView() const { return m_selectInitialView; }

    void viewDidLoad() override;
    // Keeps the strip over the rows and headers the table has just put in.
    void viewDidLayoutSubviews() override;
    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion) override;
    std::shared_ptr<kit::HttpOperation> dataSourceLoadMoreWithCompletion(LoadCompletion) override;
    bool canLoading() override;
    void networkConnectionError() override;

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForHeaderInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, long section) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void scrollViewDidScroll(kit::ScrollView&) override;
    // Scrolls section `index` to the top; an index past the last section does nothing.
    void selectInitialViewSelectedButton(int64_t index) override;

private:
    enum class Mode { Important,
        Country,
        Continent,
        LeagueSearch,
        TeamSearch };
    // The five mode values; a setter sets one and clears the others.
    struct ModeValues {
        bool important = false;
        std::optional<std::string> country;
        std::optional<std::string> continent;
        std::optional<std::string> searchKeyword;
        std::optional<std::string> teamSearchKeyword;
        bool operator==(const ModeValues&) const = default;
    };
    Mode mode() const;
    void setModeValues(ModeValues);
    std::shared_ptr<kit::HttpOperation> loadPage(uint64_t page, LoadCompletion);
    void didLoadPage(uint64_t page, Items items, unsigned long total, const ModeValues& loaded);
    // A refresh of that mode failed or was not sent.
    void didFailRefresh(const ModeValues& failed);
    void setOriginalArray(Items);
    void createSelectedInitialView();

    ModeValues m_modeValues;
    // The mode the rows shown answer.
    ModeValues m_shownModeValues;

    Items m_originalArray;
    std::vector<Items> m_tableViewDataSource;
    std::vector<std::string> m_initialArray;
    uint64_t m_pageNumber = 1;
    bool m_hasMoreData = false;
    std::shared_ptr<SelectinitialView> m_selectInitialView;
};
