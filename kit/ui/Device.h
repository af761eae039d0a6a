#pragma once

#include <string>

namespace kit {

class TestHooks;

inline constexpr const char* DeviceOrientationDidChangeNotification = "DeviceOrientationDidChangeNotification";

enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

// The phone itself: its system version and how it is held. Orientation changes are posted (with
// the device as the object) only between begin- and endGeneratingDeviceOrientationNotifications.
// The host or a test turns the phone with setOrientation. Main thread.
class Device {
public:
    static Device& currentDevice();

    const std::string& systemVersion() const { return m_systemVersion; }
    void setSystemVersion(std::string v) { m_systemVersion = std::move(v); }
    std::string model() const { return "iPhone"; }

    DeviceOrientation orientation() const { return m_orientation; }
    void setOrientation(DeviceOrientation);
    void beginGeneratingDeviceOrientationNotifications() { ++m_generating; }
    void endGeneratingDeviceOrientationNotifications();
    bool isGeneratingDeviceOrientationNotifications() const { return m_generating > 0; }

private:
    friend class TestHooks;
    // Upright, the default system version, no orientation notices.
    void reset();

    Device() = default;
    std::string m_systemVersion = "8.4";
    DeviceOrientation m_orientation = DeviceOrientation::Portrait;
    int m_generating = 0;
};

}
