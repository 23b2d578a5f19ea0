/*
 * Holds a drag's content per format. Each setter stores the content and then records the format
 * once, and only for a valid picture or a non-empty file list, so a format in the list always has
 * content behind it.
 */
#include "quorviui/dragdrop/data_object.h"

#include <algorithm>

namespace quorvi {

void CIDataObject::Offer(DropFormat format) {
    if (!HasFormat(format)) formats_.push_back(format);
}

void CIDataObject::SetBitmap(const Surface& picture) {
    if (!picture.IsValid()) return;
    bitmap_ = picture.Copy();
    Offer(DropFormat::Bitmap);
}

void CIDataObject::SetFiles(std::vector<std::string> paths) {
    if (paths.empty()) return;
    files_ = std::move(paths);
    Offer(DropFormat::Files);
}

bool CIDataObject::HasFormat(DropFormat format) const {
    return std::find(formats_.begin(), formats_.end(), format) != formats_.end();
}

}  // namespace quorvi
