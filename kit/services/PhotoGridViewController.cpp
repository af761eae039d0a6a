/*
 * Shows photo assets as a grid of square cells and passes taps on by index. For each cell the
 * collection view asks for, the page sets its waiting state and then requests a thumbnail, with
 * the cell's address as the key of the request. The answer may come at once or later, and a cell
 * that leaves the grid cancels its own request. Changes to the pictures, the check marks or the
 * unavailable marks reload the whole collection, which runs every visible cell through the same
 * path again.
 */
#include "kit/services/PhotoGridViewController.h"

#include "kit/base/Localization.h"
#include "kit/services/PhotoAsset.h"
#include "kit/services/PhotoThumbnails.h"
#include "kit/ui/Font.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace kit {

namespace {

const char* const CellIdentifier = "PhotoGridCell";
constexpr double CheckSide = 20;
constexpr double CheckInset = 2;
constexpr double UnavailableFontSize = 11;
constexpr double UnavailableInset = 4;

Color waitingColor()
{
    return Color::colorWithRed(0.94, 0.94, 0.95);
}

// One reusable grid cell: a picture, a label for an unavailable one and a check mark, stacked in
// that order so that the mark stays on top. prepare resets it for a new index, and show fills it
// when the thumbnail is answered.
class PhotoGridCell : public CollectionViewCell {
public:
    explicit PhotoGridCell(const Rect& frame)
        : CollectionViewCell(frame)
        , m_image(std::make_shared<ImageView>())
        , m_unavailable(std::make_shared<Label>())
        , m_check(std::make_shared<Label>())
    {
        contentView()->setBackgroundColor(waitingColor());
        m_image->setContentMode(ContentMode::ScaleAspectFill);
        m_image->setClipsToBounds(true);
        m_unavailable->setText(localizedString("photo_library_unavailable"));
        m_unavailable->setFont(Font::systemFontOfSize(UnavailableFontSize));
        m_unavailable->setTextColor(Color::colorWithRed(0.56, 0.56, 0.58));
        m_unavailable->setTextAlignment(TextAlignment::Center);
        m_unavailable->setNumberOfLines(2);
        m_check->setText("\u2713");
        m_check->setTextColor(Color::whiteColor());
        m_check->setBackgroundColor(Color::colorWithRed(0, 122 / 255.0, 1));
        m_check->setTextAlignment(TextAlignment::Center);
        contentView()->addSubview(m_image);
        contentView()->addSubview(m_unavailable);
        contentView()->addSubview(m_check);
    }
    // What the cell shows while its picture is on its way, and its check mark.
    void prepare(bool unavailable, bool checked)
    {
        // A reused cell still holds the picture of its former index, which would show under the
        // new one until the thumbnail came.
        m_image->setImage(nullptr);
        m_unavailable->setHidden(!unavailable);
        m_check->setHidden(!checked);
    }
    // The picture, or null for one that is unavailable.
    void show(const std::shared_ptr<const Image>& image)
    {
        m_image->setImage(image);
        m_unavailable->setHidden(image != nullptr);
    }
    // Runs when the cell leaves the grid (scrolled away): its picture is no longer waited for.
    void setOnLeave(std::function<void()> onLeave) { m_onLeave = std::move(onLeave); }
    void didMoveToSuperview() override
    {
        CollectionViewCell::didMoveToSuperview();
        // This also runs when the cell is added to a view; only without a superview has it left
        // the grid.
        if (!superview() && m_onLeave)
            m_onLeave();
    }
    void layoutSubviews() override
    {
        CollectionViewCell::layoutSubviews();
        Rect b = bounds();
        m_image->setFrame(b);
        m_unavailable->setFrame({ UnavailableInset, 0, b.width() - 2 * UnavailableInset, b.height() });
        // Top right corner: in a cell 92 wide the mark starts at x = 92 - 20 - 2 = 70 and y = 2.
        m_check->setFrame({ b.width() - CheckSide - CheckInset, CheckInset, CheckSide, CheckSide });
    }

private:
    std::shared_ptr<ImageView> m_image;
    std::shared_ptr<Label> m_unavailable;
    std::shared_ptr<Label> m_check;
    std::function<void()> m_onLeave;
};

}

PhotoGridViewController::PhotoGridViewController(std::vector<std::shared_ptr<const PhotoAsset>> assets, std::function<void(size_t)> onTap)
    : m_assets(std::move(assets))
    , m_onTap(std::move(onTap))
    , m_thumbnails(std::make_unique<PhotoThumbnails>())
{
    setEdgesForExtendedLayout(RectEdgeNone);
}

PhotoGridViewController::~PhotoGridViewController() = default;

void PhotoGridViewController::setAssets(std::vector<std::shared_ptr<const PhotoAsset>> assets)
{
    m_assets = std::move(assets);
    // The marks are indexes into the old list and would fall on other pictures in the new one.
    m_unavailable.clear();
    if (m_collection)
        m_collection->reloadData();
}

void PhotoGridViewController::setChecked(std::set<size_t> checked)
{
    // The reload requests every visible thumbnail again; those still kept by PhotoThumbnails are
    // answered without decoding.
    m_checked = std::move(checked);
    if (m_collection)
        m_collection->reloadData();
}

void PhotoGridViewController::markUnavailable(size_t index)
{
    m_unavailable.insert(index);
    if (m_collection)
        m_collection->reloadData();
}

bool PhotoGridViewController::isUnavailable(size_t index) const
{
    // Two sources count: indexes marked by the picker, and assets whose thumbnail could not be
    // decoded. The range check must come before the asset is read.
    return m_unavailable.contains(index) || (index < m_assets.size() && m_thumbnails->isUnavailable(*m_assets[index]));
}

void PhotoGridViewController::loadView()
{
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->setMinimumInteritemSpacing(Spacing);
    layout->setMinimumLineSpacing(Spacing);
    m_collection = std::make_shared<CollectionView>(Rect {}, layout);
    m_collection->setBackgroundColor(Color::whiteColor());
    m_collection->setAlwaysBounceVertical(true);
    m_collection->registerClass<PhotoGridCell>(CellIdentifier);
    // shared_from_this needs the page to be owned by a shared_ptr already, so the view must not be
    // loaded from the constructor or for a page on the stack.
    auto self = std::static_pointer_cast<PhotoGridViewController>(shared_from_this());
    m_collection->setDataSource(std::shared_ptr<CollectionViewDataSource>(self));
    m_collection->setDelegate(std::shared_ptr<CollectionViewDelegateFlowLayout>(self));
    setView(m_collection);
}

long PhotoGridViewController::numberOfItemsInSection(CollectionView&, long)
{
    return static_cast<long>(m_assets.size());
}

std::shared_ptr<CollectionViewCell> PhotoGridViewController::cellForItemAtIndexPath(CollectionView& view, const IndexPath& path)
{
    auto cell = view.dequeueReusableCellWithReuseIdentifier<PhotoGridCell>(CellIdentifier, path);
    if (!cell)
        return cell;
    // A row outside the list gives an empty cell. Its earlier request is cancelled, or that
    // picture could still appear in it.
    if (path.row < 0 || static_cast<size_t>(path.row) >= m_assets.size()) {
        m_thumbnails->cancel(cell.get());
        cell->prepare(false, false);
        return cell;
    }
    const auto index = static_cast<size_t>(path.row);
    const bool unavailable = isUnavailable(index);
    // Must come before the request, which may call show at once; a later prepare would wipe the
    // picture again.
    cell->prepare(unavailable, m_checked.contains(index));
    // request would cancel the cell's earlier request itself, but it is not reached on this path.
    if (unavailable) {
        m_thumbnails->cancel(cell.get());
        return cell;
    }
    // The picture at the size the cell shows, in the screen's pixels.
    const int side = static_cast<int>(std::ceil(cellSide() * Screen::mainScreen().scale()));
    // The handler waits with the request and must not keep a discarded cell alive.
    std::weak_ptr<PhotoGridCell> weakCell = cell;
    m_thumbnails->request(cell.get(), m_assets[index], side, [weakCell](const std::shared_ptr<const Image>& image) {
        if (auto shown = weakCell.lock())
            shown->show(image);
    });
    std::weak_ptr<ViewController> grid = weak_from_this();
    // The cell's address serves only as the key to cancel by. A shared pointer to the cell, stored
    // in the cell's own callback, would keep it alive forever.
    cell->setOnLeave([grid, requester = cell.get()] {
        if (auto page = std::static_pointer_cast<PhotoGridViewController>(grid.lock()))
            page->thumbnails().cancel(requester);
    });
    return cell;
}

double PhotoGridViewController::cellSide() const
{
    // Before its first layout the grid has no width yet: the screen's.
    const double shown = m_collection ? m_collection->bounds().width() : 0;
    const double width = shown > 0 ? shown : Screen::mainScreen().bounds().width();
    // Rounded down so that four cells and three gaps fit in a row. For a width of 375: (375 - 6) /
    // 4 = 92.25, so 92, and 4 * 92 + 6 = 374. The lower bound of 1 keeps the size positive in a
    // very narrow grid.
    return std::max(1.0, std::floor((width - Spacing * (Columns - 1)) / Columns));
}

Size PhotoGridViewController::sizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout&, const IndexPath&)
{
    double side = cellSide();
    return { side, side };
}

void PhotoGridViewController::didSelectItemAtIndexPath(CollectionView&, const IndexPath& path)
{
    // A negative row would turn into a huge index when cast. The upper bound is left to the
    // receiver of the tap.
    if (m_onTap && path.row >= 0)
        m_onTap(static_cast<size_t>(path.row));
}

}
