#pragma once

// One frame of a list screen while it scrolls, at the main screen's size in points and two pixels
// a point: the table moves on, its rows are reused and filled, laid out and drawn by the renderer.
// Against it, side by side in interleaved rounds, the same screen drawn directly with cairo and
// pango from a flat list of drawing orders collected once (bench/BareDrawing.h). A screen type
// gives `window` (shown, holding the list, loaded) and `kit::TableView& table()`.
#include "bench/BareDrawing.h"
#include "bench/SideBySide.h"
#include "kit/render/Renderer.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"

#include <cairo.h>

#include <cstdio>
#include <string>

namespace benchsupport {

constexpr double FrameScale = 2.0;
// How far a list moves between two frames (points): a brisk flick at 60 frames a second.
constexpr double ScrollStep = 13;

inline cairo_surface_t* makeFrameSurface()
{
    const auto size = kit::Screen::mainScreen().bounds().size;
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width * FrameScale), static_cast<int>(size.height * FrameScale));
}

// Moves the list on by a step (back to the top at the end) and draws the frame.
template<typename ScreenT>
struct Scrolling {
    ScreenT screen;
    kit::Renderer renderer;
    cairo_surface_t* surface = makeFrameSurface();
    double y = 0;

    ~Scrolling() { cairo_surface_destroy(surface); }
    void move()
    {
        auto& table = screen.table();
        const double bottom = table.contentSize().height - table.frame().height();
        y = y + ScrollStep > bottom ? 0 : y + ScrollStep;
        table.setContentOffset({ 0, y });
        screen.window->layoutIfNeeded();
        table.layoutIfNeeded();
    }
    void draw()
    {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, FrameScale, FrameScale);
        renderer.drawView(cr, *screen.window);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
};

// The screen as collected once, drawn one pixel up and down in turn.
template<typename ScreenT>
struct Bare {
    ScreenT screen;
    BareDrawing drawing { *screen.window, FrameScale };
    cairo_surface_t* surface = makeFrameSurface();
    int turn = 0;

    ~Bare() { cairo_surface_destroy(surface); }
    void draw()
    {
        cairo_t* cr = cairo_create(surface);
        drawing.draw(cr, -(turn++ % 2) * 2);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
};

// Prints how far the two pictures of the list at its top differ, then runs the scrolling frame
// side by side with the bare drawing and prints its ratio against `goal`.
template<typename ScreenT>
void compareScrollingFrame(const std::string& title, double goal)
{
    Scrolling<ScreenT> scrolling;
    Bare<ScreenT> bare;
    {
        scrolling.draw();
        cairo_surface_t* direct = makeFrameSurface();
        cairo_t* cr = cairo_create(direct);
        bare.drawing.draw(cr);
        cairo_destroy(cr);
        std::printf("bare drawing: %zu orders; pixels differing from the renderer's by more than 2 in a channel: %.3f%%\n",
            bare.drawing.orders(), 100 * differingShare(scrolling.surface, direct));
        cairo_surface_destroy(direct);
    }
    SideBySide frames(title, Timing::ThreadCpu);
    frames.add("bare cairo + pango, pictures rasterised once", [&] { bare.draw(); });
    frames.add("scrolling frame (move, reuse, layout, draw)", [&] {
        scrolling.move();
        scrolling.draw();
    });
    frames.add("  of it: move, reuse, layout", [&] { scrolling.move(); });
    Scrolling<ScreenT> still;
    frames.add("  the renderer's frame of a still list", [&] { still.draw(); });
    frames.run();
    frames.printGoal("one scrolling frame / bare drawing", "scrolling frame (move, reuse, layout, draw)", goal);
}

}
