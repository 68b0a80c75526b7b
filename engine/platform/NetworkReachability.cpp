/*
 * Answers how the device is connected: a process-wide override comes first, then the browser's own
 * report on the web, or the system's interface list elsewhere. Listing the interfaces and judging
 * them are separate steps, so FromInterfaces can be given a made-up list as well as the real one.
 * The override is held in an atomic, so it may be set and read from different threads.
 */
#include "engine/platform/NetworkReachability.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

#include <atomic>
#include <map>
#include <string_view>

namespace engine {
namespace {

// -1: no override, 0: offline, 1: online.
std::atomic<int> overrideState{-1};

bool IsCarrierInterface(std::string_view name) {
    for (std::string_view prefix : {"wwan", "rmnet", "ccmni"}) {
        // substr stops at the end of the name, so a name shorter than the prefix simply compares
        // unequal.
        if (name.substr(0, prefix.size()) == prefix) return true;
    }
    return false;
}

#ifdef __EMSCRIPTEN__
// A page sees no interfaces: the browser says whether it is online and, where it can, over what.
// 0: offline, 1: online, 2: online over a mobile network.
EM_JS(int, BrowserReachability, (), {
    if (!navigator.onLine) return 0;
    var connection = navigator.connection;
    return connection && connection.type == 'cellular' ? 2 : 1;
});
#endif

}  // namespace

Reachability NetworkReachability::Current() {
    if (const auto forced = Override())
        return *forced ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
#ifdef __EMSCRIPTEN__
    switch (BrowserReachability()) {
        case 0:
            return Reachability::NotReachable;
        case 2:
            return Reachability::ViaCarrierDataNetwork;
        default:
            return Reachability::ViaLocalAreaNetwork;
    }
#else
    return FromInterfaces(ListInterfaces());
#endif
}

void NetworkReachability::SetOverride(std::optional<bool> online) {
    overrideState.store(online ? (*online ? 1 : 0) : -1);
}

std::optional<bool> NetworkReachability::Override() {
    const int state = overrideState.load();
    if (state < 0) return std::nullopt;
    return state == 1;
}

Reachability NetworkReachability::FromInterfaces(const std::vector<NetworkInterface>& interfaces) {
    bool carrier = false;
    for (const NetworkInterface& entry : interfaces) {
        // An interface has to pass all four tests; one that is up but has no address yet does not
        // count.
        if (!entry.up || !entry.running || entry.loopback || !entry.hasAddress) continue;
        // One usable interface that is not mobile settles the answer, while a mobile one is only
        // remembered: "rmnet0" listed before "wlan0" still gives ViaLocalAreaNetwork.
        if (!IsCarrierInterface(entry.name)) return Reachability::ViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? Reachability::ViaCarrierDataNetwork : Reachability::NotReachable;
}

std::vector<NetworkInterface> NetworkReachability::ListInterfaces() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    ifaddrs* list = nullptr;
    // The empty list of a failed call becomes NotReachable in FromInterfaces.
    if (::getifaddrs(&list) != 0) return {};
    // getifaddrs lists an interface once per address (and once for its link layer).
    std::map<std::string, NetworkInterface> byName;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_name == nullptr) continue;
        NetworkInterface& item = byName[entry->ifa_name];
        item.name = entry->ifa_name;
        // The flags are or-ed over all entries of one name, so a later entry without an IP address
        // cannot undo what an earlier one established.
        item.up = item.up || (entry->ifa_flags & IFF_UP) != 0;
        item.running = item.running || (entry->ifa_flags & IFF_RUNNING) != 0;
        item.loopback = item.loopback || (entry->ifa_flags & IFF_LOOPBACK) != 0;
        // ifa_addr may be null; AF_UNSPEC then leaves hasAddress as it was.
        const int family = entry->ifa_addr != nullptr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        item.hasAddress = item.hasAddress || family == AF_INET || family == AF_INET6;
    }
    ::freeifaddrs(list);
    std::vector<NetworkInterface> interfaces;
    interfaces.reserve(byName.size());
    for (auto& [name, item] : byName) interfaces.push_back(std::move(item));
    return interfaces;
#endif
}

}  // namespace engine
