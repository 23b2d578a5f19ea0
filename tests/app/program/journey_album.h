#pragma once
// The journey's pictures for a person to look through: each step's picture goes to NN-step.png in the
// album's folder, and index.html lists them in order with the steps' names. The page is written again
// after every picture, so a journey that stops half-way still shows how far it came.

#include <string>
#include <vector>

#include "quorviui/render/surface.h"

namespace tastrel::testing {

class JourneyAlbum {
public:
    // Empties the folder's earlier pictures.
    explicit JourneyAlbum(std::string folder);

    // Returns the file the picture went to (empty when it could not be written).
    std::string Add(const std::string& step, const quorvi::Surface& picture);

private:
    void WriteIndex() const;

    struct Entry {
        std::string step;
        std::string file;
    };
    std::string folder_;
    std::vector<Entry> entries_;
};

}  // namespace tastrel::testing
