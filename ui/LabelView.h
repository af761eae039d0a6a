#pragma once

#include "kit/ui/View.h"

#include <memory>

namespace kit {
class Label;
}

// A grid cell of the analysis tables: one short text centred at its natural size, never cut or
// wrapped (a longer text spills over both edges equally). No background of its own.
class LabelView : public kit::View {
public:
    explicit LabelView(const kit::Rect& frame = {});

    kit::Label& textLabel() const { return *m_textLabel; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Label> m_textLabel;
};
