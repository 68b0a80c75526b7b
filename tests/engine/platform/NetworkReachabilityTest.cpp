/*
 * Checks how a list of network interfaces is reduced to one reachability value, first with
 * hand-built lists and then through a static override. The second test changes state that outlives
 * it, so it has to clear the override before comparing the current value with the machine's own
 * interfaces.
 */
#include <gtest/gtest.h>

#include "engine/platform/NetworkReachability.h"

namespace {

using engine::NetworkInterface;
using engine::NetworkReachability;
using engine::Reachability;

TEST(NetworkReachability, AnyNonLoopbackInterfaceThatIsUpCounts) {
    // After the name, the flags stand for up, link, loopback and address, as the unusable
    // interfaces below show by what they clear.
    const NetworkInterface lo{"lo", true, true, true, true};
    const NetworkInterface wifi{"wlan0", true, true, false, true};
    const NetworkInterface cable{"eth0", true, true, false, true};
    const NetworkInterface mobile{"rmnet_data0", true, true, false, true};
    const NetworkInterface down{"eth1", false, false, false, true};
    const NetworkInterface noLink{"eth2", true, false, false, true};
    const NetworkInterface noAddress{"eth3", true, true, false, false};
    struct Case {
        std::vector<NetworkInterface> interfaces;
        Reachability expected;
    };
    // The last case lists the carrier interface first and still expects the local network, so the
    // answer is not simply that of the first usable entry.
    const Case cases[] = {
        {{}, Reachability::NotReachable},
        {{lo}, Reachability::NotReachable},
        {{lo, down, noLink, noAddress}, Reachability::NotReachable},
        {{lo, wifi}, Reachability::ViaLocalAreaNetwork},
        {{cable}, Reachability::ViaLocalAreaNetwork},
        {{lo, mobile}, Reachability::ViaCarrierDataNetwork},
        {{mobile, wifi}, Reachability::ViaLocalAreaNetwork},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(NetworkReachability::FromInterfaces(cases[i].interfaces), cases[i].expected);
    }
}

TEST(NetworkReachability, TheCommandLineOverrideWins) {
    NetworkReachability::SetOverride(false);
    EXPECT_EQ(NetworkReachability::Current(), Reachability::NotReachable);
    EXPECT_FALSE(NetworkReachability::IsReachable());
    NetworkReachability::SetOverride(true);
    EXPECT_TRUE(NetworkReachability::IsReachable());
    // An empty optional removes the override. Were it left set, it would also decide the answer
    // for later tests in the same process.
    NetworkReachability::SetOverride(std::nullopt);
    EXPECT_FALSE(NetworkReachability::Override().has_value());
    // Without an override the machine's own interfaces decide; the list always has loopback.
    const auto interfaces = NetworkReachability::ListInterfaces();
    EXPECT_EQ(NetworkReachability::Current(), NetworkReachability::FromInterfaces(interfaces));
    EXPECT_TRUE(std::any_of(interfaces.begin(), interfaces.end(),
                            [](const NetworkInterface& i) { return i.loopback; }));
}

}  // namespace
