#include "kit/services/PhotoGridViewController.h"

#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"

#include <cmath>

namespace kit {

namespace {

const char* const CellIdentifier = "PhotoGridCell";

class PhotoGridCell : public CollectionViewCell {
public:
    explicit PhotoGridCell(const Rect& frame)
        : CollectionViewCell(frame)
        , m_image(std::make_shared<ImageView>())
        , m_check(std::make_shared<Label>())
    {
        m_image->setContentMode(ContentMode::ScaleAspectFill);
        m_image->setClipsToBounds(true);
        m_check->setText("\u2713");
        m_check->setTextColor(Color::whiteColor());
        m_check->setBackgroundColor(Color::colorWithRed(0, 122 / 255.0, 1));
        m_check->setTextAlignment(TextAlignment::Center);
        contentView()->addSubview(m_image);
        contentView()->addSubview(m_check);
    }
    void show(std::shared_ptr<const Image> image, bool checked)
    {
        m_image->setImage(std::move(image));
        m_check->setHidden(!checked);
    }
    void layoutSubviews() override
    {
        CollectionViewCell::layoutSubviews();
        Rect b = bounds();
        m_image->setFrame(b);
        m_check->setFrame({ b.width() - 22, 2, 20, 20 });
    }

private:
    std::shared_ptr<ImageView> m_image;
    std::shared_ptr<Label> m_check;
};

}

PhotoGridViewController::PhotoGridViewController(std::vector<std::shared_ptr<const Image>> photos, std::function<void(size_t)> onTap)
    : m_photos(std::move(photos))
    , m_onTap(std::move(onTap))
{
    setEdgesForExtendedLayout(RectEdgeNone);
}

void PhotoGridViewController::setPhotos(std::vector<std::shared_ptr<const Image>> photos)
{
    m_photos = std::move(photos);
    if (m_collection)
        m_collection->reloadData();
}

void PhotoGridViewController::setChecked(std::set<size_t> checked)
{
    m_checked = std::move(checked);
    if (m_collection)
        m_collection->reloadData();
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
    auto self = std::static_pointer_cast<PhotoGridViewController>(shared_from_this());
    m_collection->setDataSource(std::shared_ptr<CollectionViewDataSource>(self));
    m_collection->setDelegate(std::shared_ptr<CollectionViewDelegateFlowLayout>(self));
    setView(m_collection);
}

long PhotoGridViewController::numberOfItemsInSection(CollectionView&, long)
{
    return static_cast<long>(m_photos.size());
}

std::shared_ptr<CollectionViewCell> PhotoGridViewController::cellForItemAtIndexPath(CollectionView& view, const IndexPath& path)
{
    auto cell = view.dequeueReusableCellWithReuseIdentifier<PhotoGridCell>(CellIdentifier, path);
    if (cell && path.row >= 0 && static_cast<size_t>(path.row) < m_photos.size())
        cell->show(m_photos[static_cast<size_t>(path.row)], m_checked.contains(static_cast<size_t>(path.row)));
    return cell;
}

Size PhotoGridViewController::sizeForItemAtIndexPath(CollectionView& view, CollectionViewFlowLayout&, const IndexPath&)
{
    double side = std::floor((view.bounds().width() - Spacing * (Columns - 1)) / Columns);
    return { side, side };
}

void PhotoGridViewController::didSelectItemAtIndexPath(CollectionView&, const IndexPath& path)
{
    if (m_onTap && path.row >= 0)
        m_onTap(static_cast<size_t>(path.row));
}

}
