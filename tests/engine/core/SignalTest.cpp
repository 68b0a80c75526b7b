/*
 * Checks the order in which a signal calls its handlers, how adding and removing during an invoke
 * behaves, removal by handle or by object and method, and copying. Handlers write to a local log
 * or counter, which is compared after each Invoke.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Signal.h"

namespace engine::testing {
namespace {

using Log = std::vector<std::string>;

TEST(SignalTest, HandlersRunInOrderAndChangesMadeWhileRunningCountFromTheNextInvoke) {
    Signal<int> signal;
    Log log;
    Signal<int>::Handle second = 0;
    signal.Add([&](int v) {
        log.push_back("first " + std::to_string(v));
        // The first invoke removes the handler next in line. The second finds it already gone and
        // adds one more handler, which would first run in a third invoke, so "added 2" appears
        // once.
        signal.Remove(second);
        signal.Add([&](int w) { log.push_back("added " + std::to_string(w)); });
    });
    second = signal.Add([&](int) { log.push_back("second"); });
    signal.Invoke(1);
    EXPECT_EQ(log, (Log{"first 1"})) << "the removed handler did not run, the added one waits";
    log.clear();
    signal.Invoke(2);
    EXPECT_EQ(log, (Log{"first 2", "added 2"}));
    EXPECT_FALSE(signal.Remove(second));
}

TEST(SignalTest, AMethodAddedTwiceRunsTwiceAndIsRemovedOneAdditionAtATime) {
    struct Counter {
        int calls = 0;
        void Count(const std::string&) { ++calls; }
    } counter;
    Signal<const std::string&> signal;
    signal.Add(counter, &Counter::Count);
    signal.Add(counter, &Counter::Count);
    signal.Invoke("x");
    EXPECT_EQ(counter.calls, 2);
    EXPECT_TRUE(signal.Remove(counter, &Counter::Count));
    signal.Invoke("x");
    // Two calls from the first invoke plus one from the addition that is left.
    EXPECT_EQ(counter.calls, 3);
    EXPECT_TRUE(signal.Remove(counter, &Counter::Count));
    EXPECT_FALSE(signal.Remove(counter, &Counter::Count));
    EXPECT_EQ(signal.Count(), 0u);
}

TEST(SignalTest, ACopyStartsWithNoHandlers) {
    Signal<> original;
    int calls = 0;
    original.Add([&] { ++calls; });
    Signal<> copy(original);
    copy.Invoke();
    EXPECT_EQ(calls, 0);
    original.Invoke();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine::testing
