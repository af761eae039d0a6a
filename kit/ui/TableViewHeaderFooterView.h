#pragma once

#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <memory>
#include <string>

namespace kit {

// A section header or footer that a table can reuse by identifier. Its content view fills it; its
// text label (made on first use) sits 15 points from the sides over the full height. Main thread.
class TableViewHeaderFooterView : public View {
public:
    explicit TableViewHeaderFooterView(std::string reuseIdentifier = {});
    explicit TableViewHeaderFooterView(const Rect& frame);

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    View* contentView() const { return m_contentView.get(); }
    Label* textLabel();

    // Called before the table hands the view out again; the base does nothing.
    virtual void prepareForReuse();

    void layoutSubviews() override;

private:
    std::string m_reuseIdentifier;
    std::shared_ptr<View> m_contentView;
    std::shared_ptr<Label> m_textLabel;
};

}
