/*
 * Checks IsRunnableSource over a table of addresses. HTTPS is accepted for any host and in any
 * letter case. Plain HTTP is accepted only when the host is a loopback address: 127.x.x.x,
 * localhost in any case, or [::1]. Hosts that merely start like one, numeric single-number forms,
 * a user name before '@', other schemes, a missing host and empty text are all refused.
 */
#include "app/update/download_source.h"

#include <gtest/gtest.h>

namespace tastrel {
namespace {

TEST(DownloadSourceTest, ProgramsComeOverHttpsOrFromThisMachine) {
    const struct {
        const char* address;
        bool runnable;
    } cases[] = {
        {"https://update.tastrel.example/software//Keyboard-Software-1.0.1.zip", true},
        {"HTTPS://update.tastrel.example/x.zip", true},
        {"http://update.tastrel.example/x.zip", false},
        {"http://127.0.0.1:8080/x.zip", true},
        {"http://127.1.2.3/x.zip", true},
        {"http://localhost:8080/x.zip", true},
        {"http://LocalHost/x.zip", true},
        {"http://[::1]:8080/x.zip", true},
        {"http://0.0.0.0:8080/x.zip", false},
        {"http://127.0.0.1.example.org/x.zip", false},  // a host that only starts like a loopback address
        {"http://localhost.example.org/x.zip", false},
        {"http://127.0.0.1@evil.example/x.zip", false},  // 127.0.0.1 is the user name here
        {"http://evil.example@127.0.0.1/x.zip", true},
        {"http://2130706433/x.zip", false},              // loopback written as one number: not taken
        {"ftp://127.0.0.1/x.zip", false},
        {"file:///tmp/x.zip", false},
        {"https:///x.zip", false},
        {"127.0.0.1/x.zip", false},
        {"", false},
    };
    // The address is streamed with each failure so the failing row is named.
    for (const auto& c : cases) EXPECT_EQ(IsRunnableSource(c.address), c.runnable) << c.address;
}

}  // namespace
}  // namespace tastrel
