#pragma once

#include "kit/ui/View.h"
#include "ui/CircleProgressView.h"

#include <cstdint>
#include <memory>

// What the pull-to-refresh header (RefreshView) and the load-more footer (LoadMoreView) share: a
// status (Idle, Armed: pulled past its edge, so a release starts the load; Busy: the load runs),
// the last pull progress, and a 30 x 30 ring of radius 8 that grows while pulled and spins while
// busy. Their height, and the ring's place, depend on isMoveRefreshViewToBelow: set, both sit d
// points nearer the content (d = 5 on the 480- and 568-point-high screens, else 7.5), and the pull
// needed to arm them is d points shorter. Main thread.
class RefreshStatusView : public kit::View {
public:
    enum Status : int32_t {
        Idle = 0,
        Armed = 1,
        Busy = 2,
    };
    static constexpr double RingSide = 30;
    static constexpr double FullHeight = 50;

    explicit RefreshStatusView(const kit::Rect& frame = {});

    int32_t status() const { return m_status; }
    // Subclasses turn the ring on and off; a change to the same value does nothing.
    void setStatus(int32_t);
    double progress() const { return m_progress; }
    // Passed on to the ring.
    void setProgress(double);
    CircleProgressView& indicator() const { return *m_indicator; }
    bool isMoveRefreshViewToBelow() const { return m_isMoveRefreshViewToBelow; }
    void setIsMoveRefreshViewToBelow(bool);

    // d for the main screen, and the height of a header or footer.
    static double moveDistance();
    static double heightFor(bool isMoveRefreshViewToBelow);

    void layoutSubviews() override;
    std::vector<std::string> dumpAttributes() const override;

protected:
    virtual void statusDidChange(int32_t from, int32_t to) = 0;
    // The ring's top within a view of height `height`.
    virtual double ringTop(double height) const = 0;

private:
    int32_t m_status = Idle;
    double m_progress = 0;
    bool m_isMoveRefreshViewToBelow = false;
    std::shared_ptr<CircleProgressView> m_indicator;
};
