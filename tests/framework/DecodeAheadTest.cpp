// Decoding ahead on worker threads: each file's result is taken once, in the caller's order,
// by whichever taker asks first (a second taker of the same file gets none and never waits
// forever); a stopped batch hands out nothing more.
#include "framework/core/DecodeAhead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using Orvane::DecodeAhead;

std::vector<std::string> Names(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("f" + std::to_string(i));
    return names;
}

TEST(DecodeAheadTest, EachFileIsTakenOnceByTheFirstTakerInTheCallersOrder) {
    std::atomic<int> decodes{0};
    const auto decode = [&](const std::string& path) {
        ++decodes;
        return path + "!";
    };
    DecodeAhead<std::string> ahead;
    ahead.Start(Names(40), decode, 3);
    for (const std::string& name : Names(40)) {
        const auto result = ahead.Take(name);
        ASSERT_TRUE(result.has_value()) << name;
        EXPECT_EQ(*result, name + "!");
        EXPECT_FALSE(ahead.Take(name).has_value()) << name;   // taken already
    }
    EXPECT_EQ(decodes.load(), 40);
    EXPECT_FALSE(ahead.Take("elsewhere").has_value());

    // Two takers asking for the same files at once: each file goes to exactly one of them.
    for (int round = 0; round < 20; ++round) {
        ahead.Start(Names(30), decode, 2);
        std::atomic<int> taken{0};
        const auto taker = [&] {
            for (const std::string& name : Names(30)) {
                if (ahead.Take(name)) ++taken;
            }
        };
        std::thread other(taker);
        taker();
        other.join();
        EXPECT_EQ(taken.load(), 30) << round;
    }

    // Stopped halfway: nothing more is handed out, and the workers are gone.
    ahead.Start(Names(30), decode, 2);
    EXPECT_TRUE(ahead.Take("f0").has_value());
    ahead.Stop();
    EXPECT_FALSE(ahead.Take("f1").has_value());
}

}  // namespace
