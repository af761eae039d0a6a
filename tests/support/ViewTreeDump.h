#pragma once

#include <string>

namespace kit {

class View;

// A view tree as indented text, one view a line, two spaces a level:
//   Window {0, 0, 320, 568}
//     Button {280, 10, 40, 40} "登录" selected image=back_normal
//       Label {10, 11, 20, 18.75} "登录"
// Each line: class, frame (in the superview), then "hidden", "alpha=…", "tag=…", the shown text
// in quotes and the view's own facts (selected, disabled, on/off, image=name, ...). The tree is
// laid out first. Views inside a hidden view are left out.
class ViewTreeDump {
public:
    struct Options {
        bool layoutFirst = true;
        bool includeHidden = true; // the hidden view's own line
        int maxDepth = -1; // -1: all
    };

    static std::string dump(View& root);
    static std::string dump(View& root, const Options&);
    // The line of one view, without indentation.
    static std::string describe(const View&);
};

}
