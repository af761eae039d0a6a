#pragma once

#include "kit/ui/BezierPath.h"
#include "kit/ui/ShapeLayer.h"
#include "kit/ui/View.h"

#include <memory>

// The app's ring spinner: a ring with a 45-degree gap, drawn by a shape layer as the filled outline
// of its stroke (butt caps). It either grows and turns with a progress value (a pull: from a point
// at 0 to the full ring at 1, the gap turning once round from the top) or spins endlessly, one turn
// per durationPerCircle, as a repeating key-frame animation of the layer's path under the key
// "circleAnimation". Main thread.
class CircleProgressView : public kit::View {
public:
    static constexpr const char* AnimationKey = "circleAnimation";

    explicit CircleProgressView(const kit::Rect& frame = {});

    float durationPerCircle() const { return m_durationPerCircle; }
    // Takes effect at the next startAnimating.
    void setDurationPerCircle(float seconds) { m_durationPerCircle = seconds; }
    float progress() const { return m_progress; }
    void setProgress(float);
    void setProgress(float, bool animated);
    // Draws the still ring of the progress; animated, the layer also takes a repeating key-frame
    // animation of the full ring turning one degree a frame, as many frames as the progress reaches.
    void setProgress(float, bool animated, float duration);
    float circleRadius() const { return m_circleRadius; }
    // Also restarts the progress drawing from nothing.
    void setCircleRadius(float);
    float circleLineWidth() const { return m_circleLineWidth; }
    void setCircleLineWidth(float);
    const kit::Color& color() const { return m_color; }
    void setColor(const kit::Color&);
    kit::ShapeLayer& circleLayer() const { return *m_circleLayer; }

    // The endless spin. The still drawing is left as it is, so a spinner at progress 0 shows
    // nothing once stopped.
    void startAnimating();
    void stopAnimating();

    void layoutSubviews() override;
    std::vector<std::string> dumpAttributes() const override;

    // The outline of a ring stroke of `lineWidth` along the circle line of `radius` about
    // `center`, from `startDegrees` clockwise through `sweepDegrees` (0 is right, angles grow
    // clockwise on screen). Empty for a radius of 0 or less.
    static kit::BezierPath ringOutline(kit::Point center, double radius, double lineWidth, double startDegrees, double sweepDegrees);

private:
    friend class CircleProgressViewTestApi;

    bool isAnimating() const;

    kit::BezierPath fullRingWithGapAt(double gapStartDegrees) const;
    kit::Point ringCenter() const;
    void addTurningAnimation(int frames, double duration);

    float m_durationPerCircle = 1.0f;
    float m_progress = 0;
    float m_circleRadius = 10;
    float m_circleLineWidth = 1.5f;
    kit::Color m_color = kit::Color::whiteColor();
    std::shared_ptr<kit::ShapeLayer> m_circleLayer = std::make_shared<kit::ShapeLayer>();
};
