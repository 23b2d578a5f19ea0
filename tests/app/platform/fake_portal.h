#pragma once
// A desktop portal's file chooser on the test session bus, answering every dialog with a scripted
// response as the user would.

#include <mutex>
#include <string>
#include <vector>

#include "tests/app/platform/fake_bus_service.h"

namespace tastrel::testing {

// A portal name of this process's own, so a real portal on the machine never answers instead.
std::string UniquePortalName();

class FakePortal {
public:
    struct Script {
        guint32 response = 0;                   // 0 chosen, 1 cancelled, 2 failed
        std::vector<std::string> uris;          // for response 0
        bool vanishInsteadOfAnswering = false;  // the portal ends while its dialog is open
    };
    struct Call {
        std::string method;
        std::string parent;
        std::string title;
        std::string filters;  // the filters option in GVariant text form
        std::string currentFilter;
        bool modal = false;
    };

    // A program under test that asks the desktop's own portal is served under its well-known name.
    explicit FakePortal(Script script, std::string name = UniquePortalName());

    bool IsReady() const { return service_.IsReady(); }
    const std::string& Name() const { return name_; }
    std::vector<Call> Calls();

private:
    void Answer(const std::string& sender, const std::string& method, GVariant* parameters,
                GDBusMethodInvocation* invocation);

    std::string name_;
    Script script_;
    std::mutex mutex_;
    std::vector<Call> calls_;
    FakeBusService service_;  // last: its thread calls Answer
};

}  // namespace tastrel::testing
