/*
 * Keeps a tree of layers, their geometry and their running animations, and stamps each change. A
 * layer that belongs to a view passes property changes to that view; one without a view stores
 * them itself and marks the change. Parents own their sublayers through shared pointers, while the
 * way up is a raw pointer that detaching and destruction must clear. Animations sit under string
 * keys, and those tied to a view animation report to the Animator when they are removed or
 * replaced by key.
 */
#include "kit/ui/Layer.h"

#include "kit/base/Clock.h"
#include "kit/base/RunLoop.h"
#include "kit/ui/Animator.h"
#include "kit/ui/View.h"

#include <algorithm>
#include <atomic>

namespace kit {

// One counter serves all layers, so a later change has a larger stamp wherever it happens. The
// first stamp is 1, which leaves 0 unused.
uint64_t Layer::nextStamp()
{
    static std::atomic<uint64_t> counter { 0 };
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Layer::markChanged()
{
    m_changeStamp = nextStamp();
    for (Layer* layer = this; layer; layer = layer->m_superlayer)
        layer->m_treeStamp = m_changeStamp;
}

// Leaves m_changeStamp alone: the list of sublayers changed, not what this layer itself shows.
void Layer::markTreeChanged()
{
    uint64_t stamp = nextStamp();
    for (Layer* layer = this; layer; layer = layer->m_superlayer)
        layer->m_treeStamp = stamp;
}

Layer::~Layer()
{
    // Sublayers may be held elsewhere and outlive this layer, so their raw pointer back must not
    // dangle.
    for (auto& sub : m_sublayers)
        sub->m_superlayer = nullptr;
}

void Layer::setFrame(const Rect& r)
{
    if (m_view) {
        m_view->setFrame(r);
        return;
    }
    m_frame = r;
    markChanged();
}

void Layer::setBounds(const Rect& r)
{
    if (m_view) {
        m_view->setBounds(r);
        return;
    }
    // Resizing keeps the centre in place: a frame of 100 by 50 at (10, 10) given bounds of 40 by
    // 20 becomes 40 by 20 at (40, 25).
    Point center = m_frame.center();
    m_boundsOrigin = r.origin;
    m_frame = { center.x - r.width() / 2, center.y - r.height() / 2, r.width(), r.height() };
    markChanged();
}

void Layer::setAffineTransform(const AffineTransform& t)
{
    if (m_view) {
        m_view->setTransform(t);
        return;
    }
    m_transform = t;
    markChanged();
}

void Layer::setHidden(bool hidden)
{
    if (m_view) {
        m_view->setHidden(hidden);
        return;
    }
    m_hidden = hidden;
    markChanged();
}

void Layer::setOpacity(double opacity)
{
    if (m_view) {
        m_view->setAlpha(opacity);
        return;
    }
    m_opacity = opacity;
    markChanged();
}

void Layer::setBackgroundColor(std::optional<Color> color)
{
    if (m_view) {
        m_view->setBackgroundColor(color);
        return;
    }
    m_backgroundColor = color;
    markChanged();
}

std::shared_ptr<Layer> Layer::detach(const Layer* child)
{
    auto it = std::find_if(m_sublayers.begin(), m_sublayers.end(), [&](const auto& l) { return l.get() == child; });
    if (it == m_sublayers.end())
        return nullptr;
    // Moved out before the erase, so the layer survives even if this list held its last reference.
    auto kept = std::move(*it);
    m_sublayers.erase(it);
    kept->m_superlayer = nullptr;
    markTreeChanged();
    return kept;
}

void Layer::addSublayer(std::shared_ptr<Layer> layer)
{
    insertSublayer(std::move(layer), m_sublayers.size());
}

void Layer::insertSublayer(std::shared_ptr<Layer> layer, size_t index)
{
    if (!layer || layer.get() == this)
        return;
    if (layer->m_superlayer)
        layer->m_superlayer->detach(layer.get());
    // Clamped after the detach, since a layer already in this list has just shortened it:
    // re-adding one of three asks for index 3 and lands at 2.
    index = std::min(index, m_sublayers.size());
    layer->m_superlayer = this;
    m_sublayers.insert(m_sublayers.begin() + static_cast<std::ptrdiff_t>(index), std::move(layer));
    markTreeChanged();
}

void Layer::insertSublayerNextTo(std::shared_ptr<Layer> layer, const Layer* sibling, bool above)
{
    if (!layer)
        return;
    // Taken out before the sibling is looked up, or its index could be one too high. Moving A
    // above B in A, B, C leaves B, C, finds B at 0 and inserts at 1, giving B, A, C. An unknown
    // sibling means the top for above and the bottom for below.
    if (layer->m_superlayer == this)
        detach(layer.get());
    auto it = std::find_if(m_sublayers.begin(), m_sublayers.end(), [&](const auto& l) { return l.get() == sibling; });
    size_t index = it == m_sublayers.end() ? (above ? m_sublayers.size() : 0) : static_cast<size_t>(it - m_sublayers.begin()) + (above ? 1 : 0);
    insertSublayer(std::move(layer), index);
}

void Layer::insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling)
{
    insertSublayerNextTo(std::move(layer), sibling, false);
}

void Layer::insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling)
{
    insertSublayerNextTo(std::move(layer), sibling, true);
}

void Layer::removeFromSuperlayer()
{
    if (!m_superlayer)
        return;
    auto self = m_superlayer->detach(this); // keeps this layer alive to the end of the call
}

void Layer::addAnimation(LayerAnimation animation, const std::string& key)
{
    // An animation already under this key ends first, which also interrupts the view animation it
    // belonged to.
    removeAnimationForKey(key);
    animation.beginTime = Clock::current().now();
    unsigned long serial = m_nextAnimationSerial++;
    bool timed = animation.viewAnimation == 0 && animation.removedOnCompletion && !animation.repeatsForever();
    // Read here because `animation` is moved into the map before the timer is set.
    double total = animation.totalDuration();
    // A shape shows the first frame of an endless path animation.
    if (animation.keyPath == "path")
        markChanged();
    m_animations[key] = { std::move(animation), serial };
    if (timed) {
        // Held weakly so that a pending timer doesn't keep the layer alive.
        std::weak_ptr<Layer> weak = weak_from_this();
        if (weak.expired())
            return; // a layer not held by a shared pointer keeps its animations until removed
        RunLoop::main().afterDelay(total, [weak, key, serial] {
            if (auto layer = weak.lock())
                layer->finishAnimation(key, serial);
        });
    }
}

void Layer::finishAnimation(const std::string& key, unsigned long serial)
{
    auto it = m_animations.find(key);
    // The serial tells a replaced animation from its successor: if a 2 second one is replaced
    // after 1 second under the same key, its timer still fires but finds another serial and leaves
    // the new one running.
    if (it != m_animations.end() && it->second.serial == serial) {
        if (it->second.animation.keyPath == "path")
            markChanged();
        m_animations.erase(it);
    }
}

// Removes the entries of one view animation without calling interrupt, unlike the removals by key.
void Layer::dropViewAnimation(unsigned long id)
{
    std::erase_if(m_animations, [this, id](const auto& entry) {
        bool dropped = entry.second.animation.viewAnimation == id;
        if (dropped && entry.second.animation.keyPath == "path")
            markChanged();
        return dropped;
    });
}

void Layer::removeAnimationForKey(const std::string& key)
{
    auto it = m_animations.find(key);
    if (it == m_animations.end())
        return;
    // Copied out because the erase destroys the entry; the Animator is told only once the entry is
    // gone. An id of 0 means no view animation.
    unsigned long viewAnimation = it->second.animation.viewAnimation;
    if (it->second.animation.keyPath == "path")
        markChanged();
    m_animations.erase(it);
    if (viewAnimation)
        Animator::shared().interrupt(viewAnimation);
}

void Layer::removeAllAnimations()
{
    // The ids are gathered first and interrupted after the clear, so nothing the Animator does in
    // answer can disturb the loop over the map.
    std::vector<unsigned long> cut;
    for (const auto& [key, entry] : m_animations) {
        if (entry.animation.viewAnimation)
            cut.push_back(entry.animation.viewAnimation);
        if (entry.animation.keyPath == "path")
            markChanged();
    }
    m_animations.clear();
    for (auto id : cut)
        Animator::shared().interrupt(id);
}

// The pointer leads into m_animations, so it must not be kept past the removal of that animation.
const LayerAnimation* Layer::animationForKey(const std::string& key) const
{
    auto it = m_animations.find(key);
    return it == m_animations.end() ? nullptr : &it->second.animation;
}

std::vector<std::string> Layer::animationKeys() const
{
    std::vector<std::string> keys;
    for (const auto& [key, entry] : m_animations)
        keys.push_back(key);
    return keys;
}

std::string Layer::className() const
{
    return "Layer";
}

}
