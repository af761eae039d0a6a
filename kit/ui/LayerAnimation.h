#pragma once

#include "kit/ui/BezierPath.h"
#include "kit/ui/Color.h"
#include "kit/ui/Geometry.h"

#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace kit {

using AnimationValue = std::variant<double, Point, Size, Rect, Color, BezierPath, AffineTransform>;

// How an animation's progress runs over its duration: slow at both ends (the default of view
// animations), slow at the start, slow at the end, or even.
enum class AnimationCurve {
    EaseInOut,
    EaseIn,
    EaseOut,
    Linear,
};

// An animation of one property of a layer, kept as data: what it animates, through which values,
// how long and how often. Nothing is interpolated; the layer's own value is what tests and the
// renderer see. A finite animation leaves its layer when it has run (virtual time); one that
// repeats forever stays until it is removed.
struct LayerAnimation {
    static constexpr double RepeatForever = std::numeric_limits<double>::infinity();

    enum class Kind {
        Basic,
        Keyframe,
    };

    Kind kind = Kind::Basic;
    std::string keyPath; // "path", "opacity", "transform.rotation", ...
    std::vector<AnimationValue> values; // a basic animation's from and to; a key-frame one's frames
    double duration = 0.25;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    double repeatCount = 1;
    bool removedOnCompletion = true;
    double beginTime = 0; // the clock time at which the layer took it
    unsigned long viewAnimation = 0; // the view animation it belongs to (0: added by itself)

    static LayerAnimation basic(std::string keyPath, AnimationValue from, AnimationValue to, double duration);
    static LayerAnimation keyframe(std::string keyPath, std::vector<AnimationValue> values, double duration);
    bool repeatsForever() const { return repeatCount == RepeatForever; }
    double totalDuration() const { return duration * repeatCount; }
};

}
