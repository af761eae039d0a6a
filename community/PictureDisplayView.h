#pragma once

#include "kit/base/Observations.h"
#include "kit/ui/CollectionView.h"
#include "service/models/BaseResponse.h"
#include "ui/BasePresentView.h"

#include <memory>
#include <vector>

namespace kit {
class Label;
}
class ResPicture;

// The picture viewer: a popup over the whole key window on black, paging sideways through a post's
// pictures (one page each, loading the full-size picture under a spinner), with the counter "i/n"
// at the top right. Turning the device turns only the pager. It closes with a fade; so does a
// logout. Main thread.
class PictureDisplayView : public BasePresentView, public kit::CollectionViewDataSource, public kit::CollectionViewDelegateFlowLayout {
public:
    static constexpr const char* CellIdentifier = "QEPictureDisplayViewCell";
    static constexpr double FadeDuration = 0.25;

    PictureDisplayView();
    ~PictureDisplayView() override;

    // Made at presentation.
    const std::shared_ptr<kit::CollectionView>& displayView() const { return m_displayView; }
    const std::shared_ptr<kit::Label>& countDispalyLabel() const { return m_countDispalyLabel; }

    long currentPageIndex() const { return m_currentPageIndex; }
    // Stores the index and shows it in the counter (once presented).
    void setCurrentPageIndex(long);
    const std::vector<std::shared_ptr<ResPicture>>& pictures() const { return m_pictures; }
    void setPictures(std::vector<std::shared_ptr<ResPicture>> pictures) { m_pictures = std::move(pictures); }
    // The device orientation last applied to the pager (0 until the first turn).
    long orientation() const { return m_orientation; }

    void layoutSubviews() override;
    kit::Rect contentFrame() const override;
    using BasePresentView::dismissAnimated;
    using BasePresentView::presentAnimated;
    void presentAnimated(bool animated, Handler animation, Handler completion, kit::View* inView) override;
    void dismissAnimated(bool animated, Handler animation, Handler completion) override;

    // Shows that picture first.
    void reloadDataWithFirstIndex(long index);

    long numberOfItemsInSection(kit::CollectionView&, long section) override;
    std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) override;
    kit::Size sizeForItemAtIndexPath(kit::CollectionView&, kit::CollectionViewFlowLayout&, const kit::IndexPath&) override;
    void scrollViewDidEndDecelerating(kit::ScrollView&) override;
    void didRotate(const kit::Notification&);

protected:
    void preparePresent(kit::View* inView) override;

private:
    void initializator();
    bool isQuarterTurned() const;
    void scrollToCurrentPage();

    std::shared_ptr<kit::CollectionView> m_displayView;
    std::shared_ptr<kit::Label> m_countDispalyLabel;
    long m_currentPageIndex = 0;
    std::vector<std::shared_ptr<ResPicture>> m_pictures;
    long m_orientation = 0;
    kit::Observations m_orientationObservations;
};
