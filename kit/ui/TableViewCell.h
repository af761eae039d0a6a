#pragma once

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <memory>
#include <string>

namespace kit {

enum class TableViewCellStyle {
    Default, // an image and a title
    Value1, // a title at the left and a value at the right
    Subtitle, // a title over a smaller detail line
};

enum class TableViewCellSelectionStyle {
    None,
    Blue,
    Gray,
    Default,
};

// A row of a table. It lays out its content view (the whole row but the accessory view), and in
// it, made on first use, its image view, text label and (styles Value1 and Subtitle) detail label,
// the way the platform does (all 15 points from the edges, centred vertically):
// - Default: image at x 15 in its image's size; title from 15 points right of the image (or from
//   x 15) to 15 points before the content's right edge, the full height;
// - Value1: title as in Default but sized to its text; detail sized to its text, right-aligned;
// - Subtitle: title and detail sized to their texts, one over the other, the pair centred.
// The accessory view sits 15 points from the right edge, centred vertically. The table draws a
// separator line at the row's bottom, inset by separatorInset. Main thread.
class TableViewCell : public View {
public:
    static constexpr double Margin = 15;

    explicit TableViewCell(TableViewCellStyle = TableViewCellStyle::Default, std::string reuseIdentifier = {});

    TableViewCellStyle style() const { return m_style; }
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }

    View* contentView() const { return m_contentView.get(); }
    Label* textLabel();
    // None in the Default style.
    Label* detailTextLabel();
    ImageView* imageView();
    const std::shared_ptr<View>& accessoryView() const { return m_accessoryView; }
    void setAccessoryView(std::shared_ptr<View>);

    TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle s) { m_selectionStyle = s; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { setSelected(selected, false); }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { setHighlighted(highlighted, false); }
    virtual void setHighlighted(bool highlighted, bool animated);

    // The table's inset until the row sets its own.
    const EdgeInsets& separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const EdgeInsets&);
    const EdgeInsets& layoutMargins() const { return m_layoutMargins; }
    void setLayoutMargins(const EdgeInsets& m) { m_layoutMargins = m; }
    // The separator line the table asked for (null when the table draws none).
    const Layer* separatorLayer() const { return m_separatorVisible ? m_separator.get() : nullptr; }

    // Called before the table hands the row out again; the base does nothing.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    std::vector<std::string> dumpAttributes() const override;

private:
    friend class TableView;
    void setSeparator(bool visible, const Color&, const EdgeInsets& tableInset);
    void updateSeparatorFrame();

    TableViewCellStyle m_style;
    std::string m_reuseIdentifier;
    std::shared_ptr<View> m_contentView;
    std::shared_ptr<Label> m_textLabel;
    std::shared_ptr<Label> m_detailTextLabel;
    std::shared_ptr<ImageView> m_imageView;
    std::shared_ptr<View> m_accessoryView;
    std::shared_ptr<Layer> m_separator;
    TableViewCellSelectionStyle m_selectionStyle = TableViewCellSelectionStyle::Default;
    EdgeInsets m_separatorInset { 0, Margin, 0, 0 };
    EdgeInsets m_layoutMargins { 8, Margin, 8, Margin };
    bool m_separatorVisible = false;
    bool m_ownSeparatorInset = false;
    bool m_selected = false;
    bool m_highlighted = false;
};

}
