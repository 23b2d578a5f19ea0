#pragma once
// What a drag carries: the same content in one or more formats (a picture, a list of files), as
// the dragging side offered it. The receiving side takes the first format it accepts.

#include <optional>
#include <string>
#include <vector>

#include "quorviui/render/surface.h"

namespace quorvi {

enum class DropFormat {
    Bitmap,  // a picture held in memory
    Files,   // paths of files
};

class CIDataObject {
public:
    CIDataObject() = default;
    CIDataObject(const CIDataObject&) = delete;
    CIDataObject& operator=(const CIDataObject&) = delete;

    // Offers a picture (the object keeps its own copy) or a list of files.
    void SetBitmap(const Surface& picture);
    void SetFiles(std::vector<std::string> paths);
    // The formats offered, in the order they were set.
    const std::vector<DropFormat>& Formats() const { return formats_; }
    bool HasFormat(DropFormat format) const;
    const Surface* GetBitmap() const { return bitmap_.IsValid() ? &bitmap_ : nullptr; }
    const std::vector<std::string>& GetFiles() const { return files_; }

private:
    void Offer(DropFormat format);

    std::vector<DropFormat> formats_;
    Surface bitmap_;
    std::vector<std::string> files_;
};

}  // namespace quorvi
