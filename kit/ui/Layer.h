#pragma once

#include "kit/ui/Color.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/LayerAnimation.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class View;

// What a view draws, kept as data for tests and for the renderer. Every view has one layer; the
// layers of its subviews are sublayers of it, in the order of the subviews, and layers of their
// own (shape, gradient) sit among them: addSublayer puts a layer above everything drawn so far,
// insertSublayer(layer, 0) below it all. A view-backed layer shares its view's frame, alpha,
// hidden flag and background colour; setting them here sets the view's.
// Ownership: a layer owns its sublayers; the superlayer and the view are non-owning back
// pointers, cleared when the owner lets go.
// Change stamps tell a host what to draw again without looking at every layer: every change of
// what a layer draws itself (its geometry, look, animations, its view's content) gives the layer a
// new own stamp, and every change in a tree (such a change anywhere in it, or a sublayer added,
// removed or moved) gives the tree's root and every layer above the changed one a new tree stamp.
// Stamps come from one counter and only grow. Main thread.
class Layer : public std::enable_shared_from_this<Layer> {
public:
    Layer() = default;
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    Rect frame() const { return m_frame; }
    void setFrame(const Rect&);
    Rect bounds() const { return { m_boundsOrigin, m_frame.size }; }
    void setBounds(const Rect&);
    AffineTransform affineTransform() const { return m_transform; }
    void setAffineTransform(const AffineTransform&);

    bool isHidden() const { return m_hidden; }
    void setHidden(bool);
    double opacity() const { return m_opacity; }
    void setOpacity(double);
    const std::optional<Color>& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::optional<Color>);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double r)
    {
        m_cornerRadius = r;
        markChanged();
    }
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double w)
    {
        m_borderWidth = w;
        markChanged();
    }
    const std::optional<Color>& borderColor() const { return m_borderColor; }
    void setBorderColor(std::optional<Color> c)
    {
        m_borderColor = c;
        markChanged();
    }
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool m)
    {
        m_masksToBounds = m;
        markChanged();
    }
    const std::string& name() const { return m_name; }
    void setName(std::string n) { m_name = std::move(n); }

    Layer* superlayer() const { return m_superlayer; }
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return m_sublayers; }
    void addSublayer(std::shared_ptr<Layer>);
    void insertSublayer(std::shared_ptr<Layer>, size_t index);
    void insertSublayerBelow(std::shared_ptr<Layer>, const Layer* sibling);
    void insertSublayerAbove(std::shared_ptr<Layer>, const Layer* sibling);
    void removeFromSuperlayer();
    // The view this layer draws; null for a layer of its own.
    View* owningView() const { return m_view; }

    // Keyed animations. A new animation under a key replaces the old one. Removing an animation
    // that belongs to a running view animation cuts that animation short.
    void addAnimation(LayerAnimation, const std::string& key);
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    const LayerAnimation* animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;

    // The class name for dumps ("Layer", "ShapeLayer", ...).
    virtual std::string className() const;

    // The stamp of the last change of what this layer draws itself, and of the last change in its
    // tree (see above).
    uint64_t changeStamp() const { return m_changeStamp; }
    uint64_t treeChangeStamp() const { return m_treeStamp; }
    // What the layer draws itself changed: setters call it, and so do views whose content changes
    // (View::setNeedsDisplay). A new setter of a layer or a view that changes what is drawn must
    // call it too, or a host keeps drawing the old picture.
    void markChanged();

protected:
    // The tree changed below this layer, not the layer itself (a sublayer came, went or moved).
    void markTreeChanged();

private:
    friend class View;
    friend class Animator;
    std::shared_ptr<Layer> detach(const Layer* child);
    void insertSublayerNextTo(std::shared_ptr<Layer>, const Layer* sibling, bool above);
    void finishAnimation(const std::string& key, unsigned long serial);
    // Drops the animations of one view animation without cutting it short (it has ended).
    void dropViewAnimation(unsigned long id);

    static uint64_t nextStamp();

    uint64_t m_changeStamp = nextStamp();
    uint64_t m_treeStamp = m_changeStamp;
    Rect m_frame;
    Point m_boundsOrigin;
    AffineTransform m_transform;
    bool m_hidden = false;
    double m_opacity = 1.0;
    std::optional<Color> m_backgroundColor;
    double m_cornerRadius = 0;
    double m_borderWidth = 0;
    std::optional<Color> m_borderColor;
    bool m_masksToBounds = false;
    std::string m_name;
    Layer* m_superlayer = nullptr;
    std::vector<std::shared_ptr<Layer>> m_sublayers;
    View* m_view = nullptr;
    struct AnimationEntry {
        LayerAnimation animation;
        unsigned long serial = 0;
    };
    std::map<std::string, AnimationEntry> m_animations;
    unsigned long m_nextAnimationSerial = 1;
};

}
