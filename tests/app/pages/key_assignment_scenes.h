#pragma once
// Scenes of the key-assignment page for `make page-shots`: a layer with a few keys of each kind assigned
// and one chosen, the key menu over it, and the custom-key dialog filled in for a key combination.

#include <vector>

#include "tests/app/pages/page_fixture.h"

namespace quorvi {
class MDialog;
}

namespace tastrel::testing {

void ShowAssignedKeys(PageTest& test);
std::vector<quorvi::MDialog*> OpenKeyMenuForShot(PageTest& test);
std::vector<quorvi::MDialog*> OpenCombinationDialogForShot(PageTest& test);
// The custom-key dialog for F5, opened with the assignment type `mode`.
std::vector<quorvi::MDialog*> OpenKeyDialogForShot(PageTest& test, int mode);

}  // namespace tastrel::testing
