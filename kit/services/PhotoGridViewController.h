#pragma once

#include "kit/ui/CollectionView.h"
#include "kit/ui/ViewController.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace kit {

class PhotoAsset;
class PhotoThumbnails;

// The page of the photo pickers: the library's pictures as a grid of square thumbnails, four to a
// row, each tap handed to the picker by index; checked pictures show a check mark. Only the cells
// on screen load their pictures, decoded at the size the cell shows (PhotoThumbnails); a picture
// the decoder refuses shows as unavailable. Main thread.
class PhotoGridViewController : public ViewController, public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
public:
    static constexpr int Columns = 4;
    static constexpr double Spacing = 2;

    PhotoGridViewController(std::vector<std::shared_ptr<const PhotoAsset>> assets, std::function<void(size_t index)> onTap);
    ~PhotoGridViewController() override;

    const std::vector<std::shared_ptr<const PhotoAsset>>& assets() const { return m_assets; }
    // Replaces the pictures (those of a library listed after the page showed).
    void setAssets(std::vector<std::shared_ptr<const PhotoAsset>>);
    void setChecked(std::set<size_t>);
    // Shows the picture as unavailable (one the decoder refused when it was picked).
    void markUnavailable(size_t index);
    bool isUnavailable(size_t index) const;
    CollectionView* collectionView() const { return m_collection.get(); }
    PhotoThumbnails& thumbnails() { return *m_thumbnails; }

    void loadView() override;

    long numberOfItemsInSection(CollectionView&, long section) override;
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, const IndexPath&) override;
    Size sizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout&, const IndexPath&) override;
    void didSelectItemAtIndexPath(CollectionView&, const IndexPath&) override;

private:
    double cellSide() const;

    std::vector<std::shared_ptr<const PhotoAsset>> m_assets;
    std::function<void(size_t)> m_onTap;
    std::set<size_t> m_checked;
    std::set<size_t> m_unavailable;
    std::unique_ptr<PhotoThumbnails> m_thumbnails;
    std::shared_ptr<CollectionView> m_collection;
};

}
