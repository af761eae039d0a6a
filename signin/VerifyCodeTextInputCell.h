#pragma once

#include "ui/TextInputCell.h"

#include <memory>

namespace kit {
class Button;
}

// The verify-code row: the form row with a get-code button at its right end (78 x 28, red,
// "get_verify_code"), which the form wires and counts down. Main thread.
class VerifyCodeTextInputCell : public TextInputCell {
public:
    // The button's colour while it takes taps.
    static constexpr const char* ReadyColor = "F26767";

    explicit VerifyCodeTextInputCell(kit::TableViewCellStyle = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});

    kit::Button& getVerifyCodeButton() const { return *m_getVerifyCodeButton; }

    // The row's frame, then the icon, the field and the button placed for it.
    void setFrame(const kit::Rect&) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Button> m_getVerifyCodeButton;
};
