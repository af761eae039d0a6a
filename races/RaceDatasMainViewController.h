#pragma once

#include "kit/ui/CollectionView.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/TextField.h"
#include "ui/BaseHudViewController.h"
#include "ui/PresentChooseView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {
class Button;
class TapGestureRecognizer;
}
class FilterByChooseView;
class PageDataTableViewController;
class RaceDatasMainView;

// The data centre tab: a search bar for leagues or teams (the type, chosen in a small popup, is kept
// in the settings), a strip of seven league-group tiles and the embedded browser under them. A tile
// or a search puts the browser in another mode and reloads it; only the browser's rows open
// screens. Main thread.
class RaceDatasMainViewController : public BaseHudViewController,
                                    public kit::CollectionViewDataSource,
                                    public kit::CollectionViewDelegateFlowLayout,
                                    public kit::TextFieldDelegate,
                                    public PresentChooseViewDelegate {
public:
    struct Tile {
        const char* titleKey;
        kit::MemberAction<RaceDatasMainViewController, kit::Control> action;
        const char* normalImage;
        const char* clickImage;
    };

    RaceDatasMainViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    RaceDatasMainView& mainView() const;
    const std::shared_ptr<PageDataTableViewController>& pageDataTableViewController() const { return m_pageDataTableViewController; }
    int64_t selectIndex() const { return m_selectIndex; }
    int64_t searchByType() const { return m_searchByType; }
    // Stores the type and titles the type button ("league" for 1, "team" otherwise).
    void setSearchByType(int64_t);

    long numberOfItemsInSection(kit::CollectionView&, long section) override;
    std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) override;
    kit::Size sizeForItemAtIndexPath(kit::CollectionView&, kit::CollectionViewFlowLayout&, const kit::IndexPath&) override;

    void didImportantClick(kit::Control*);
    void didGlobleClick(kit::Control*);
    void didEuropeClick(kit::Control*);
    void didAsiaClick(kit::Control*);
    void didAfricClick(kit::Control*);
    void didAmericaClick(kit::Control*);
    void didOceaniaClick(kit::Control*);
    void selectButton(int64_t index);

    void didClickSearchBar(kit::TapGestureRecognizer*);
    void didGlassTap(kit::TapGestureRecognizer*);
    bool textFieldShouldReturn(kit::TextField&) override;
    void textFieldDidEndEditing(kit::TextField&) override;
    void didChangeSearchTypeClick(kit::Control*);
    void presentChooseViewDidChose(PresentChooseView&) override;

private:
    static std::vector<Tile> createCollectionDataSource();
    // The tile's event, its highlight, the browser's mode and a reload.
    void runTile(int64_t index);

    std::vector<Tile> m_collectionDataSource;
    std::shared_ptr<PageDataTableViewController> m_pageDataTableViewController;
    int64_t m_selectIndex = 0;
    std::shared_ptr<FilterByChooseView> m_searchTypeChooseView;
    int64_t m_searchByType = 1;
};
