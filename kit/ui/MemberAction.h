#pragma once

#include <string>
#include <string_view>

namespace kit {

// A member function given once, with the name target-action pairs know it by. Write it with
// KIT_ACTION(&Screen::refreshButtonClick): the pair is then named "refreshButtonClick", so the
// action's name is never written a second time as a string, and renaming the method renames it.
template<typename T, typename Arg>
struct MemberAction {
    void (T::*method)(Arg*);
    std::string name;
};

// The name in the text of a member pointer expression: "&Screen::refreshButtonClick" gives
// "refreshButtonClick".
inline std::string memberActionName(std::string_view expression)
{
    auto colons = expression.rfind("::");
    auto name = colons == std::string_view::npos ? expression : expression.substr(colons + 2);
    while (!name.empty() && (name.front() == '&' || name.front() == ' '))
        name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return std::string(name);
}

template<typename T, typename Arg>
MemberAction<T, Arg> memberAction(void (T::*method)(Arg*), std::string_view expression)
{
    return { method, memberActionName(expression) };
}

}

#define KIT_ACTION(memberPointer) ::kit::memberAction(memberPointer, #memberPointer)
