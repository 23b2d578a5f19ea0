/*
 * Builds and caches ImgResInfo entries that split an Image into equal-width state frames, keyed by
 * name or by resource id in one of two id maps, all under one mutex.
 */
#include "quorviui/render/image_cache.h"

#include <algorithm>

namespace quorvi {

CRect ImgResInfo::FrameRect(int frame) const {
    // Clamps to the last frame: with frame_width 20 and four frames, frame 5 gives (60, 0, 80,
    // height).
    const int f = std::clamp(frame, 0, std::max(0, frame_count - 1));
    return CRect(f * frame_width, 0, (f + 1) * frame_width, height);
}

std::unique_ptr<ImgResInfo> ImageCache::Make(std::unique_ptr<Image> image, int count) {
    if (!image) return nullptr;
    auto info = std::make_unique<ImgResInfo>();
    // A frame count below 1 would divide by zero; such a skin is treated as a single frame.
    info->frame_count = std::max(1, count);
    // Integer division drops any remainder: a 100-pixel image with three frames gives 33-pixel
    // frames and leaves the last column unused.
    info->frame_width = image->Width() / info->frame_count;
    info->height = image->Height();
    info->image = std::move(image);
    return info;
}

const ImgResInfo* ImageCache::AddFile(const std::string& name, const std::string& path, int count) {
    std::lock_guard lock(mutex_);
    auto it = by_name_.find(name);
    // A hit returns the first entry as it is; the path and count of this call are ignored.
    if (it != by_name_.end()) return it->second.get();
    auto info = Make(Image::FromFile(path), count);
    // Failed loads are not stored, so a later call with the same name tries the file again.
    if (!info) return nullptr;
    info->name = name;
    return (by_name_[name] = std::move(info)).get();
}

const ImgResInfo* ImageCache::AddResource(UINT resource_id, std::string_view type, int count, bool from_application,
                                          const ResourceModule& module) {
    std::lock_guard lock(mutex_);
    // Application and library resources keep separate maps, so the same id may be cached once in
    // each.
    auto& map = from_application ? by_app_resource_ : by_library_resource_;
    auto it = map.find(resource_id);
    if (it != map.end()) return it->second.get();
    auto info = Make(Image::FromFile(module.PathOf(resource_id, type)), count);
    if (!info) return nullptr;
    info->resource_id = resource_id;
    return (map[resource_id] = std::move(info)).get();
}

void ImageCache::Clear() {
    std::lock_guard lock(mutex_);
    by_name_.clear();
    by_app_resource_.clear();
    by_library_resource_.clear();
}

std::size_t ImageCache::Size() const {
    std::lock_guard lock(mutex_);
    return by_name_.size() + by_app_resource_.size() + by_library_resource_.size();
}

}  // namespace quorvi
