#pragma once

#include "kit/ui/AttributedString.h"
#include "kit/ui/Control.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kit {

enum class ButtonType {
    Custom,
    System,
};

// A control with a title, an image and a background image per state. A value looked up for a
// state is the one set for exactly that state, else the one set for the normal state, else none.
// The title label and the image view are subviews that show the current values; layoutSubviews
// places them through imageRectForContentRect and titleRectForContentRect (subclasses override
// those, or layoutSubviews after the base, to place them otherwise):
// - the content rectangle is the bounds inside contentEdgeInsets;
// - the image (its own size) and the title (its one-line size, no wider than the room left) sit
//   side by side, image first, as a group aligned by the content alignment (centred by default);
// - each is placed within the content rectangle inset by its own edge insets, so insets of
//   (0, 10, 0, 0) move the element 5 points right when centred, 10 when left-aligned.
// A button without a title hides its label; one without an image hides its image view.
class Button : public Control {
public:
    explicit Button(ButtonType = ButtonType::Custom);
    explicit Button(const Rect& frame, ButtonType = ButtonType::Custom);
    static std::shared_ptr<Button> buttonWithType(ButtonType type) { return std::make_shared<Button>(type); }

    ButtonType buttonType() const { return m_type; }

    void setTitle(std::optional<std::string>, unsigned long state);
    std::optional<std::string> titleForState(unsigned long state) const;
    void setTitleColor(std::optional<Color>, unsigned long state);
    std::optional<Color> titleColorForState(unsigned long state) const;
    void setAttributedTitle(std::optional<AttributedString>, unsigned long state);
    std::optional<AttributedString> attributedTitleForState(unsigned long state) const;
    void setImage(std::shared_ptr<const Image>, unsigned long state);
    std::shared_ptr<const Image> imageForState(unsigned long state) const;
    void setBackgroundImage(std::shared_ptr<const Image>, unsigned long state);
    std::shared_ptr<const Image> backgroundImageForState(unsigned long state) const;

    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    Color currentTitleColor() const;
    std::optional<AttributedString> currentAttributedTitle() const { return attributedTitleForState(state()); }
    std::shared_ptr<const Image> currentImage() const { return imageForState(state()); }
    std::shared_ptr<const Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

    const EdgeInsets& contentEdgeInsets() const { return m_contentEdgeInsets; }
    void setContentEdgeInsets(const EdgeInsets&);
    const EdgeInsets& titleEdgeInsets() const { return m_titleEdgeInsets; }
    void setTitleEdgeInsets(const EdgeInsets&);
    const EdgeInsets& imageEdgeInsets() const { return m_imageEdgeInsets; }
    void setImageEdgeInsets(const EdgeInsets&);

    Label* titleLabel() const { return m_titleLabel.get(); }
    ImageView* imageView() const { return m_imageView.get(); }

    virtual Rect backgroundRectForBounds(const Rect& bounds) const;
    virtual Rect contentRectForBounds(const Rect& bounds) const;
    virtual Rect titleRectForContentRect(const Rect& contentRect) const;
    virtual Rect imageRectForContentRect(const Rect& contentRect) const;

    void layoutSubviews() override;
    // The content's size plus the content insets.
    Size sizeThatFits(Size) const override;

    std::optional<std::string> displayedText() const override;
    std::vector<std::string> dumpAttributes() const override;

protected:
    void stateDidChange() override;

private:
    template<typename T>
    static std::optional<T> lookup(const std::map<unsigned long, T>& values, unsigned long state)
    {
        if (auto it = values.find(state); it != values.end())
            return it->second;
        if (auto it = values.find(ControlStateNormal); it != values.end())
            return it->second;
        return std::nullopt;
    }
    template<typename T>
    static void store(std::map<unsigned long, T>& values, std::optional<T> value, unsigned long state)
    {
        if (value)
            values[state] = std::move(*value);
        else
            values.erase(state);
    }
    // Puts the current title, colour and image into the subviews and asks for a layout.
    void updateContent();
    Size titleSize() const;
    Size imageSize() const;
    Rect placeGroupElement(const Rect& area, Size element, double offsetInGroup, double groupWidth) const;

    ButtonType m_type;
    std::map<unsigned long, std::string> m_titles;
    std::map<unsigned long, Color> m_titleColors;
    std::map<unsigned long, AttributedString> m_attributedTitles;
    std::map<unsigned long, std::shared_ptr<const Image>> m_images;
    std::map<unsigned long, std::shared_ptr<const Image>> m_backgroundImages;
    EdgeInsets m_contentEdgeInsets;
    EdgeInsets m_titleEdgeInsets;
    EdgeInsets m_imageEdgeInsets;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<ImageView> m_imageView;
};

}
