#pragma once

#include <cstddef>
#include <vector>

// Visits the elements in order with (element, index, stop flag) and stops at the first element for
// which the predicate returns true, or as soon as the predicate sets the stop flag. True when an
// element matched; false when none did, when the list is empty, or when there is no list. It
// changes nothing.
template<typename T, typename Predicate>
bool containsObjectWithCompare(const std::vector<T>* array, Predicate&& predicate)
{
    if (!array)
        return false;
    bool stop = false;
    for (size_t index = 0; index < array->size(); ++index) {
        if (predicate((*array)[index], index, stop))
            return true;
        if (stop)
            break;
    }
    return false;
}
