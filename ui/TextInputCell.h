#pragma once

#include "kit/ui/TableViewCell.h"

#include <cstdint>
#include <memory>

namespace kit {
class GestureRecognizer;
class TextField;
}

// The form row of the sign-in and account forms: an optional icon (the row's image view, set by
// the form) at the left and a 28-point text field filling the rest, both centred vertically. A tap
// on the row does not select it. Main thread.
class TextInputCell : public kit::TableViewCell {
public:
    explicit TextInputCell(kit::TableViewCellStyle = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});

    kit::TextField& textField() const { return *m_textField; }
    // A status of the row for the forms; 0 at creation.
    int32_t textInputStatus() const { return m_textInputStatus; }
    void setTextInputStatus(int32_t status) { m_textInputStatus = status; }

    // The platform's frame, then the icon and the field placed for it.
    void setFrame(const kit::Rect&) override;
    void layoutSubviews() override;
    // Takes the row's taps so they do not select it; does nothing else.
    void handleTap(kit::GestureRecognizer*);

private:
    void placeParts();

    std::shared_ptr<kit::TextField> m_textField;
    int32_t m_textInputStatus = 0;
};
