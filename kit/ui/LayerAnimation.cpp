/*
 * Builds the two kinds of animation record from a key path, values and a duration; curve, repeat
 * count and the other fields keep the struct's defaults until the caller changes them.
 */
#include "kit/ui/LayerAnimation.h"

namespace kit {

LayerAnimation LayerAnimation::basic(std::string keyPath, AnimationValue from, AnimationValue to, double duration)
{
    LayerAnimation a;
    a.kind = Kind::Basic;
    a.keyPath = std::move(keyPath);
    a.values = { std::move(from), std::move(to) };
    a.duration = duration;
    return a;
}

LayerAnimation LayerAnimation::keyframe(std::string keyPath, std::vector<AnimationValue> values, double duration)
{
    LayerAnimation a;
    a.kind = Kind::Keyframe;
    a.keyPath = std::move(keyPath);
    a.values = std::move(values);
    a.duration = duration;
    return a;
}

}
