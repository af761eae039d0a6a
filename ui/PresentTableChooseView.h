#pragma once

#include "ui/PresentChooseView.h"

namespace kit {
class TableView;
enum class TableViewStyle;
}

// A PresentChooseView whose content view is a table of the given style, with zero separator
// insets and layout margins. Main thread.
class PresentTableChooseView : public PresentChooseView {
public:
    explicit PresentTableChooseView(kit::TableViewStyle);
    PresentTableChooseView(kit::TableViewStyle, const kit::Rect& frame);

    // The content view as the table it is.
    kit::TableView& tableView() const { return *m_tableView; }

private:
    void build(kit::TableViewStyle);

    std::shared_ptr<kit::TableView> m_tableView;
};
