#pragma once

#include "ui/PresentTableChooseView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {
class TableViewCell;
struct IndexPath;
}

// A drop-down list of titles with a check mark on the chosen one, fading in at topSpace from the
// top of its host; a tap on a row chooses it, tells the delegate and closes the list. Owners set
// the titles, the chosen index, the colours and topSpace before presenting; the list reads them
// when it draws its rows. The head bar stays hidden in a 44-point strip under the list, through
// which the glass shows. Main thread.
class SingleChooseView : public PresentTableChooseView {
public:
    static constexpr const char* CellIdentifier = "SingleChooseCellIdentifier";

    SingleChooseView();
    explicit SingleChooseView(const kit::Rect& frame);
    ~SingleChooseView() override;

    int64_t chooseIndex() const { return m_chooseIndex; }
    void setChooseIndex(int64_t index) { m_chooseIndex = index; }
    const std::vector<std::string>& dataSource() const { return m_dataSource; }
    void setDataSource(std::vector<std::string> titles) { m_dataSource = std::move(titles); }
    const kit::Color& textSelectedColor() const { return m_textSelectedColor; }
    void setTextSelectedColor(const kit::Color& color) { m_textSelectedColor = color; }
    const kit::Color& textNormalColor() const { return m_textNormalColor; }
    void setTextNormalColor(const kit::Color& color) { m_textNormalColor = color; }
    double topSpace() const { return m_topSpace; }
    void setTopSpace(double space) { m_topSpace = space; }

    // The table's questions and the row tap.
    long numberOfRowsInSection(kit::TableView&, long section) const;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&);
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&);
    // Styles one row as chosen (check mark, selected colour) or not.
    void cellDidSelected(kit::TableViewCell&, bool chosen) const;

    double headViewHeight() const override;
    kit::Size chooseViewSize() const override;
    kit::Rect contentFrame() const override;
    void layoutSubviews() override;

    using BasePresentView::dismissAnimated;
    // Fades glass and list out in place.
    void dismissAnimated(bool animated, Handler animation, Handler completion) override;

protected:
    // Keeps the frame taken at creation; the list waits at topSpace, transparent.
    void preparePresent(kit::View* inView) override;

private:
    class TableSource;
    void build();

    int64_t m_chooseIndex = 0;
    std::vector<std::string> m_dataSource;
    kit::Color m_textSelectedColor;
    kit::Color m_textNormalColor;
    double m_topSpace = 0;
    // The table's data source and delegate, owned here so the table's weak references to it live
    // exactly as long as this view.
    std::shared_ptr<TableSource> m_tableSource;
};
