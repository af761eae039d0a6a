#pragma once

#include "kit/ui/CollectionView.h"
#include "kit/ui/ViewController.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace kit {

class Image;

// The page of the photo pickers: pictures as a grid of square thumbnails, four to a row, each tap
// handed to the picker by index; checked pictures show a check mark. Main thread.
class PhotoGridViewController : public ViewController, public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
public:
    static constexpr int Columns = 4;
    static constexpr double Spacing = 2;

    PhotoGridViewController(std::vector<std::shared_ptr<const Image>> photos, std::function<void(size_t index)> onTap);

    const std::vector<std::shared_ptr<const Image>>& photos() const { return m_photos; }
    // Replaces the pictures (those of a library decoded after the page showed).
    void setPhotos(std::vector<std::shared_ptr<const Image>>);
    void setChecked(std::set<size_t>);
    CollectionView* collectionView() const { return m_collection.get(); }

    void loadView() override;

    long numberOfItemsInSection(CollectionView&, long section) override;
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, const IndexPath&) override;
    Size sizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout&, const IndexPath&) override;
    void didSelectItemAtIndexPath(CollectionView&, const IndexPath&) override;

private:
    std::vector<std::shared_ptr<const Image>> m_photos;
    std::function<void(size_t)> m_onTap;
    std::set<size_t> m_checked;
    std::shared_ptr<CollectionView> m_collection;
};

}
