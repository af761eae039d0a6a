#pragma once

#include "kit/ui/View.h"

#include <memory>
#include <string>

namespace kit {

// An item of a collection view. Its content view fills it. Main thread.
class CollectionViewCell : public View {
public:
    CollectionViewCell();
    explicit CollectionViewCell(const Rect& frame);

    // Given by the collection view that made the cell from a registered class.
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    View* contentView() const { return m_contentView.get(); }

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool);

    // Called before the collection hands the cell out again; the base does nothing.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    std::vector<std::string> dumpAttributes() const override;

private:
    friend class CollectionView;

    std::string m_reuseIdentifier;
    std::shared_ptr<View> m_contentView;
    bool m_selected = false;
    bool m_highlighted = false;
};

}
