/*
 * Keeps an ordered list of loaded images, each with an id, a path and equal-width frames, and
 * draws a chosen frame of one into a rectangle. All access goes through one recursive mutex, which
 * lets DrawItemIcon call GetItemImageData while already holding it.
 */
#include "quorviui/render/mimage_list.h"

#include <algorithm>

namespace quorvi {

std::unique_ptr<M_IMAGELIST> MImageList::Load(const std::string& path, int id, int count) {
    // Always returns an entry; when the file fails to load, image stays null and frame_width and
    // height stay 0.
    auto entry = std::make_unique<M_IMAGELIST>();
    entry->path = path;
    entry->id = id;
    entry->frame_count = std::max(1, count);
    entry->image = Image::FromFile(path);
    if (entry->image) {
        entry->frame_width = entry->image->Width() / entry->frame_count;
        entry->height = entry->image->Height();
    }
    return entry;
}

int MImageList::AddImage(const std::string& path, int id, int count) { return InsertImage(-1, path, id, count); }

int MImageList::InsertImage(int index, const std::string& path, int id, int count) {
    std::lock_guard lock(mutex_);
    // The index must name an existing entry or be -1, so on an empty list only appending succeeds.
    if (path.empty() || index < -1 || index >= int(entries_.size())) return -1;
    auto entry = Load(path, id, count);
    if (index == -1) {
        entries_.push_back(std::move(entry));
        return int(entries_.size()) - 1;
    }
    entries_.insert(entries_.begin() + index, std::move(entry));
    return -1;
}

void MImageList::DrawItemIcon(DrawContext& dc, const CRect& rect, int index) const { DrawItemIcon(dc, rect, index, 0); }

void MImageList::DrawItemIcon(DrawContext& dc, const CRect& rect, int index, int frame) const {
    std::lock_guard lock(mutex_);
    const M_IMAGELIST* entry = GetItemImageData(index);
    if (!entry || !entry->image) return;
    // Out-of-range frames clamp: with four frames, frame 9 draws frame 3, whose source starts at x
    // = 3 * frame_width.
    const int f = std::clamp(frame, 0, entry->frame_count - 1);
    dc.DrawImage(*entry->image, 0, rect, CRect(f * entry->frame_width, 0, (f + 1) * entry->frame_width, entry->height));
}

const M_IMAGELIST* MImageList::GetItemImageData(int index) const {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= int(entries_.size())) return nullptr;
    return entries_[std::size_t(index)].get();
}

const M_IMAGELIST* MImageList::GetImageDataByID(int id) const {
    std::lock_guard lock(mutex_);
    // When ids repeat, the earliest entry with that id is returned.
    for (const auto& e : entries_)
        if (e->id == id) return e.get();
    return nullptr;
}

std::string MImageList::GetImagePath(int index) const {
    // Returns a copy of the path, empty when the index is out of range.
    const M_IMAGELIST* e = GetItemImageData(index);
    return e ? e->path : std::string();
}

std::string MImageList::GetImagePathByID(int id) const {
    const M_IMAGELIST* e = GetImageDataByID(id);
    return e ? e->path : std::string();
}

int MImageList::GetImageCount() const {
    std::lock_guard lock(mutex_);
    return int(entries_.size());
}

void MImageList::SetDrawImgSize(int cx, int cy) {
    std::lock_guard lock(mutex_);
    icon_size_ = CSize(cx, cy);
}

CSize MImageList::GetIconSize() const {
    std::lock_guard lock(mutex_);
    return icon_size_;
}

void MImageList::DelAllImages() {
    std::lock_guard lock(mutex_);
    // Destroys every entry, so pointers returned earlier by GetItemImageData or GetImageDataByID
    // no longer point to live data.
    entries_.clear();
}

}  // namespace quorvi
