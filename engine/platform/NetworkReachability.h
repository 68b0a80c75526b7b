#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// How the device can reach the internet, as a phone reports it.
enum class Reachability {
    NotReachable,
    ViaCarrierDataNetwork,  // mobile data
    ViaLocalAreaNetwork,    // wifi or cable
};

// One network interface as the system lists it.
struct NetworkInterface {
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool hasAddress = false;  // an IPv4 or IPv6 address is assigned
};

// Reachability from the device's interfaces, or the override of `--online` / `--offline`.
// It only reads the system's interface list; it sends nothing over the network.
class NetworkReachability {
public:
    // The override when one is set, otherwise the interfaces' state.
    static Reachability Current();
    static bool IsReachable() { return Current() != Reachability::NotReachable; }

    // true: always reachable (as over a local network); false: never; nullopt: ask the device.
    // Process-wide; set once at start-up from the command line, or by tests.
    static void SetOverride(std::optional<bool> online);
    static std::optional<bool> Override();

    // Any interface that is up and running, not a loopback and has an address counts. Mobile
    // data interfaces (wwan*, rmnet*, ccmni*) report ViaCarrierDataNetwork when no other counts.
    static Reachability FromInterfaces(const std::vector<NetworkInterface>& interfaces);
    // The system's interfaces (getifaddrs); empty when they cannot be listed.
    static std::vector<NetworkInterface> ListInterfaces();
};

}  // namespace engine
