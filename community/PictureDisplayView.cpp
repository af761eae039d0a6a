/*
 * Shows pictures in a horizontally paging collection view, with this view as its data source and
 * delegate. Presenting builds the pager and the counter; once the presentation has ended the pager
 * is revealed and device turns are watched until dismissal. Paging, counter and scrolling share
 * m_pictures and m_currentPageIndex, so the pictures have to be set before
 * reloadDataWithFirstIndex, which can scroll only when the pager exists. Pages load asynchronously
 * into reusable cells, and the address stored on a cell tells a late result whether it still
 * belongs there.
 */
#include "community/PictureDisplayView.h"

#include "community/CollectionViewImageCell.h"
#include "kit/base/Format.h"
#include "kit/base/RunLoop.h"
#include "kit/images/ImageLoader.h"
#include "kit/ui/Device.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "service/models/ResPicture.h"
#include "ui/CircleProgressView.h"
#include "ui/FontAdditional.h"

#include <numbers>

namespace {

constexpr double PageSpacing = 10;
constexpr double CounterFontSize = 13;
constexpr double CounterCornerRadius = 4;
constexpr double CounterMargin = 20;
constexpr double CounterPadding = 20;
constexpr const char* CounterFormat = "%ld/%lu";
// What a page shows when its picture could not be loaded.
constexpr const char* FailedPictureName = "news_image_placeholder";

// The pager's turn for a device orientation; none for one that turns nothing.
std::optional<double> rotationFor(kit::DeviceOrientation orientation)
{
    switch (orientation) {
    case kit::DeviceOrientation::Portrait:
        return 0.0;
    case kit::DeviceOrientation::PortraitUpsideDown:
        return std::numbers::pi;
    case kit::DeviceOrientation::LandscapeLeft:
        return std::numbers::pi / 2;
    case kit::DeviceOrientation::LandscapeRight:
        return -std::numbers::pi / 2;
    // didRotate does nothing on an empty answer, so the pager keeps its last turn; 0.0 here would
    // set it upright instead.
    default:
        return std::nullopt;
    }
}

void stopSpinner(CollectionViewImageCell& cell)
{
    cell.indicatorView()->stopAnimating();
    cell.indicatorView()->setHidden(true);
}

}

PictureDisplayView::PictureDisplayView()
{
    initializator();
}

PictureDisplayView::~PictureDisplayView() = default;

void PictureDisplayView::initializator()
{
    setUserInteractionEnabled(true);
    contentView().setFrame(contentFrame());
    contentView().setBackgroundColor(kit::Color::clearColor());
    glassColorView().setBackgroundColor(kit::Color::blackColor());
}

kit::Rect PictureDisplayView::contentFrame() const
{
    return bounds();
}

bool PictureDisplayView::isQuarterTurned() const
{
    // m_orientation holds the enum's value as a long and changes once a turn's animation has
    // ended, so while the pager is turning this still answers for the previous orientation.
    return m_orientation == static_cast<long>(kit::DeviceOrientation::LandscapeLeft) || m_orientation == static_cast<long>(kit::DeviceOrientation::LandscapeRight);
}

void PictureDisplayView::preparePresent(kit::View* inView)
{
    BasePresentView::preparePresent(inView);
    // The constructor took this frame from the bounds the view had then; it is taken again here,
    // before the pager is sized.
    contentView().setFrame(contentFrame());
    auto layout = std::make_shared<kit::CollectionViewFlowLayout>();
    layout->setScrollDirection(kit::CollectionViewScrollDirection::Horizontal);
    layout->setMinimumInteritemSpacing(PageSpacing);
    // Without line spacing the pages lie edge to edge along the scroll, so page n starts at n page
    // widths. scrollViewDidEndDecelerating relies on this when it divides the offset by the width.
    layout->setMinimumLineSpacing(0);
    layout->setItemSize(bounds().size);
    m_displayView = std::make_shared<kit::CollectionView>(bounds(), layout);
    m_displayView->setShowsHorizontalScrollIndicator(false);
    auto self = std::static_pointer_cast<PictureDisplayView>(sharedView());
    m_displayView->setDataSource(std::static_pointer_cast<kit::CollectionViewDataSource>(self));
    m_displayView->setDelegate(std::static_pointer_cast<kit::CollectionViewDelegateFlowLayout>(self));
    m_displayView->setPagingEnabled(true);
    m_displayView->registerClass<CollectionViewImageCell>(CellIdentifier);
    m_displayView->setBackgroundColor(kit::Color::clearColor());
    m_displayView->setAlwaysBounceHorizontal(true);
    contentView().addSubview(m_displayView);
    // Revealed in the completion of presentAnimated, so no page shows while the viewer is still
    // coming in.
    m_displayView->setHidden(true);

    m_countDispalyLabel = std::make_shared<kit::Label>();
    m_countDispalyLabel->setBackgroundColor(kit::Color::blackColor());
    m_countDispalyLabel->setTextColor(kit::Color::whiteColor());
    m_countDispalyLabel->setFont(FontAdditional::defaultFontWithSize(CounterFontSize));
    m_countDispalyLabel->layer().setCornerRadius(CounterCornerRadius);
    m_countDispalyLabel->setClipsToBounds(true);
    m_countDispalyLabel->setTextAlignment(kit::TextAlignment::Center);
    contentView().addSubview(m_countDispalyLabel);
}

void PictureDisplayView::presentAnimated(bool animated, Handler animation, Handler completion, kit::View* inView)
{
    // Held weakly so that a pending presentation does not keep the viewer alive.
    std::weak_ptr<PictureDisplayView> weakSelf = std::static_pointer_cast<PictureDisplayView>(sharedView());
    BasePresentView::presentAnimated(
        animated, std::move(animation), [weakSelf, completion = std::move(completion)] {
            auto self = weakSelf.lock();
            // A viewer dismissed before its presentation ended stops here: the pager stays hidden,
            // no observation is made and the caller's completion is not run.
            if (!self || !self->isPresented())
                return;
            if (self->m_displayView)
                self->m_displayView->setHidden(false);
            auto& device = kit::Device::currentDevice();
            // Paired with the end call in dismissAnimated, which takes a non-empty observation set
            // as the sign that this begin is still open.
            device.beginGeneratingDeviceOrientationNotifications();
            // The observation is stored in the viewer itself, so capturing a shared pointer here
            // would make the viewer keep itself alive. dismissAnimated removes it.
            self->m_orientationObservations.observe(kit::DeviceOrientationDidChangeNotification, [raw = self.get()](const kit::Notification& notification) { raw->didRotate(notification); });
            if (completion)
                completion();
        },
        inView);
}

// The caller's animation handler is not run; the fade below is the whole animation. The completion
// runs in both branches, after finishDismissal.
void PictureDisplayView::dismissAnimated(bool animated, Handler, Handler completion)
{
    // The set is empty when the presentation never reached its end or an earlier dismissal has
    // already emptied it. Then there is no begin to match, and a second end call would unbalance
    // the pair.
    if (!m_orientationObservations.empty()) {
        m_orientationObservations.removeAll();
        kit::Device::currentDevice().endGeneratingDeviceOrientationNotifications();
    }
    // Cleared before the fade starts, so a presentation completion that arrives meanwhile sees it
    // and returns.
    setIsPresented(false);
    if (!animated) {
        finishDismissal();
        if (completion)
            completion();
        return;
    }
    // The completion holds this reference, which keeps the viewer alive until the fade is over;
    // the animation block itself has just the bare this.
    auto self = std::static_pointer_cast<PictureDisplayView>(sharedView());
    kit::View::animate(
        FadeDuration, [this] { setAlpha(0); },
        [self, completion = std::move(completion)](bool) {
            self->finishDismissal();
            if (completion)
                completion();
        });
}

void PictureDisplayView::setCurrentPageIndex(long index)
{
    m_currentPageIndex = index;
    // Before preparePresent there is no label: the index is kept, but the counter gets its text
    // from a later call, such as reloadDataWithFirstIndex after presenting.
    if (!m_countDispalyLabel)
        return;
    // The index counts from 0 and the counter from 1: index 2 of five pictures reads "3/5".
    m_countDispalyLabel->setText(kit::format(CounterFormat, { static_cast<long>(index + 1), static_cast<unsigned long>(m_pictures.size()) }));
    // The label's width follows its text, so going from "9/10" to "10/10" needs a new layout.
    setNeedsLayout();
}

void PictureDisplayView::scrollToCurrentPage()
{
    // With no pictures there is no item to scroll to.
    if (m_pictures.empty() || !m_displayView)
        return;
    m_displayView->scrollToItemAtIndexPath(kit::IndexPath::forItem(m_currentPageIndex, 0), kit::CollectionViewScrollPosition::CenteredHorizontally, false);
}

void PictureDisplayView::reloadDataWithFirstIndex(long index)
{
    // The index is stored first because scrollToCurrentPage reads it from the member. It is not
    // clamped, so it has to lie within the pictures.
    setCurrentPageIndex(index);
    scrollToCurrentPage();
    if (m_displayView)
        m_displayView->reloadData();
}

void PictureDisplayView::layoutSubviews()
{
    BasePresentView::layoutSubviews();
    // Applies until the first turn. After that the pager carries a rotation, under which a frame
    // no longer describes its own size, and didRotate sets its bounds and centre instead.
    if (m_displayView && m_orientation == 0)
        m_displayView->setFrame(contentView().bounds());
    if (m_countDispalyLabel) {
        const auto fitted = m_countDispalyLabel->sizeThatFits({ 0, 0 });
        // The padding is shared by both sides of the centred text. A text 30 wide makes a label 50
        // wide, which in a viewer 320 wide starts at 320 - 20 - 50 = 250 and ends 20 short of the
        // edge.
        const double width = fitted.width + CounterPadding;
        m_countDispalyLabel->setFrame({ contentView().bounds().width() - CounterMargin - width, CounterMargin, width, fitted.height });
    }
}

long PictureDisplayView::numberOfItemsInSection(kit::CollectionView&, long)
{
    return static_cast<long>(m_pictures.size());
}

std::shared_ptr<kit::CollectionViewCell> PictureDisplayView::cellForItemAtIndexPath(kit::CollectionView& collection, const kit::IndexPath& indexPath)
{
    auto cell = collection.dequeueReusableCellWithReuseIdentifier<CollectionViewImageCell>(CellIdentifier, indexPath);
    if (!cell || indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= m_pictures.size())
        return cell;
    auto picture = m_pictures[static_cast<size_t>(indexPath.row)];
    // A null picture or one without an address gives an empty string. That never counts as already
    // shown below, so such a page goes through the load again each time it is asked for.
    const std::string url = picture ? picture->original().value_or("") : std::string();
    // A page asked for again (the pager reloads as it appears) keeps the picture it shows or loads.
    if (!url.empty() && cell->pictureURL() == url)
        return cell;
    // Set before loading starts, because the callbacks compare it with the address they were made
    // for and drop their result if the cell has since been given another picture.
    cell->setPictureURL(url);
    cell->indicatorView()->setHidden(false);
    cell->indicatorView()->startAnimating();
    cell->imageView()->setContentMode(kit::ContentMode::Center);
    // A reused cell would otherwise show its previous picture behind the spinner.
    cell->imageView()->setImage(nullptr);

    // Two loads: the first brings the picture (or fails), the second, queued after it, shows it
    // from the cache (or tries a failed address once more) and ends the spinner either way.
    std::weak_ptr<CollectionViewImageCell> weakCell = cell;
    kit::ImageLoader::shared().setImageWithURL(cell->imageView(), url, nullptr, kit::ImageLoaderOptions::RetryFailed,
        [weakCell, picture, url](const std::shared_ptr<const kit::Image>& image, const std::optional<kit::Error>& error, const std::string&) {
            auto first = weakCell.lock();
            if (!first || first->pictureURL() != url)
                return;
            // Stays null if the first load reports an error. After a success it carries the
            // picture into the second load, so the page has something to show while that load
            // runs.
            std::shared_ptr<const kit::Image> placeholder;
            if (image)
                first->imageView()->setImage(image);
            if (!error) {
                first->imageView()->setContentMode(kit::ContentMode::ScaleAspectFit);
                placeholder = image;
            }
            // Posted, not called directly, so the second load starts after this callback has
            // returned. The cell may be reused or gone by then, hence the repeated check.
            kit::RunLoop::main().post([weakCell, picture, url, placeholder] {
                auto again = weakCell.lock();
                if (!again || again->pictureURL() != url)
                    return;
                kit::ImageLoader::shared().setImageWithURL(again->imageView(), url, placeholder, kit::ImageLoaderOptions::RetryFailed,
                    [weakCell, url](const std::shared_ptr<const kit::Image>& second, const std::optional<kit::Error>&, const std::string&) {
                        auto last = weakCell.lock();
                        if (!last || last->pictureURL() != url)
                            return;
                        // The loads stop the spinner nowhere else. A callback that returned
                        // earlier because the address changed leaves it to the load that now owns
                        // the cell.
                        stopSpinner(*last);
                        if (second) {
                            last->imageView()->setImage(second);
                            last->imageView()->setContentMode(kit::ContentMode::ScaleAspectFit);
                            return;
                        }
                        // Both attempts failed: the page says so instead of spinning on.
                        last->imageView()->setContentMode(kit::ContentMode::Center);
                        last->imageView()->setImage(kit::Image::imageNamed(FailedPictureName));
                    });
            });
        });
    return cell;
}

kit::Size PictureDisplayView::sizeForItemAtIndexPath(kit::CollectionView&, kit::CollectionViewFlowLayout&, const kit::IndexPath&)
{
    const auto size = frame().size;
    // Matches the bounds didRotate gives the pager: in a viewer of 320 by 568 a page is 568 by 320
    // under a quarter turn.
    return isQuarterTurned() ? kit::Size { size.height, size.width } : size;
}

void PictureDisplayView::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    if (!m_displayView || &scrollView != m_displayView.get())
        return;
    // The page is as wide as the pager's own bounds, in every turn (its frame is in the viewer's
    // coordinates, which a quarter turn does not swap).
    const double pageWidth = m_displayView->bounds().width();
    // Guards the division below against a pager that has no size yet.
    if (pageWidth <= 0)
        return;
    // An offset of 640 with pages 320 wide gives index 2. The cast drops any fraction.
    setCurrentPageIndex(static_cast<long>(m_displayView->contentOffset().x / pageWidth));
}

void PictureDisplayView::didRotate(const kit::Notification&)
{
    const auto orientation = kit::Device::currentDevice().orientation();
    const auto rotation = rotationFor(orientation);
    if (!rotation || !m_displayView)
        return;
    auto self = std::static_pointer_cast<PictureDisplayView>(sharedView());
    // The animation changes just the transform. The new size is applied when it ends, together
    // with the reload that fits the pages to it.
    kit::View::animate(
        FadeDuration, [this, angle = *rotation] { m_displayView->setTransform(kit::AffineTransform::makeRotation(angle)); },
        [self, orientation](bool) {
            if (!self->m_displayView)
                return;
            // Stored first, because isQuarterTurned, and through it sizeForItemAtIndexPath during
            // the reload, answers from it.
            self->m_orientation = static_cast<long>(orientation);
            // Under a quarter turn the pager's own width and height are the viewer's height and width.
            const auto size = self->bounds().size;
            const bool turned = self->isQuarterTurned();
            // For a viewer of 320 by 568 a quarter turn gives bounds of 568 by 320, which, rotated
            // about the centre set next, cover the viewer exactly.
            self->m_displayView->setBounds({ 0, 0, turned ? size.height : size.width, turned ? size.width : size.height });
            self->m_displayView->setCenter(self->contentView().bounds().center());
            // Reloaded before scrolling because page positions depend on the page width: page 2
            // starts at 640 when pages are 320 wide and at 1136 when they are 568 wide.
            self->m_displayView->reloadData();
            self->scrollToCurrentPage();
        });
}
