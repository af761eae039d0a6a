/*
 * Writes a view tree as text by a depth-first walk. dump lays the tree out if asked and starts
 * dumpInto at depth 0, which appends the line made by describe and calls itself one level deeper
 * for each subview.
 */
#include "tests/support/ViewTreeDump.h"

#include "kit/ui/View.h"

namespace kit {

namespace {

// Line breaks and quotes are escaped so that a text of several lines still takes one line of the
// dump.
std::string quotedText(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"')
            out += "\\\"";
        else
            out += c;
    }
    return out + "\"";
}

void dumpInto(std::string& out, const View& view, int depth, const ViewTreeDump::Options& options)
{
    if (view.isHidden() && !options.includeHidden)
        return;
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += ViewTreeDump::describe(view);
    out += '\n';
    // The view's own line is already written here: a maxDepth of 0 gives the root alone, 1 adds
    // its direct subviews.
    if (view.isHidden() || (options.maxDepth >= 0 && depth >= options.maxDepth))
        return;
    for (const auto& sub : view.subviews())
        dumpInto(out, *sub, depth + 1, options);
}

}

std::string ViewTreeDump::describe(const View& view)
{
    std::string line = view.className() + " " + toString(view.frame());
    if (view.isHidden())
        line += " hidden";
    if (view.alpha() != 1)
        line += " alpha=" + formatPoints(view.alpha());
    if (view.tag() != 0)
        line += " tag=" + std::to_string(view.tag());
    if (auto text = view.displayedText())
        line += " " + quotedText(*text);
    for (const auto& fact : view.dumpAttributes())
        line += " " + fact;
    return line;
}

std::string ViewTreeDump::dump(View& root)
{
    return dump(root, Options {});
}

std::string ViewTreeDump::dump(View& root, const Options& options)
{
    if (options.layoutFirst)
        root.layoutIfNeeded();
    std::string out;
    dumpInto(out, root, 0, options);
    return out;
}

}
