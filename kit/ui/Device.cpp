/*
 * Keeps one shared device whose orientation changes are posted while a begin call is still
 * unmatched.
 */
#include "kit/ui/Device.h"

#include "kit/base/NotificationCenter.h"

namespace kit {

Device& Device::currentDevice()
{
    static Device device;
    return device;
}

void Device::setOrientation(DeviceOrientation o)
{
    if (m_orientation == o)
        return;
    m_orientation = o;
    if (m_generating > 0)
        NotificationCenter::defaultCenter().post(DeviceOrientationDidChangeNotification, this);
}

void Device::endGeneratingDeviceOrientationNotifications()
{
    // Stopping at 0 keeps a surplus end from cancelling out a later begin.
    if (m_generating > 0)
        --m_generating;
}

void Device::reset()
{
    m_systemVersion = "8.4";
    m_orientation = DeviceOrientation::Portrait;
    m_generating = 0;
}

}
