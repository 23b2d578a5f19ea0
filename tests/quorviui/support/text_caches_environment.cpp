// Releases the process-wide font caches after the last test, so the sanitizer build's leak check
// sees only what the code under test leaves behind. Listed in the sources of each test program
// that draws text, the skin generator's included.

#include <gtest/gtest.h>

#include "quorviui/render/text.h"

namespace {

class TextCachesEnvironment : public ::testing::Environment {
public:
    void TearDown() override { quorvi::ReleaseTextCaches(); }
};

const ::testing::Environment* const kTextCaches = ::testing::AddGlobalTestEnvironment(new TextCachesEnvironment);

}  // namespace
