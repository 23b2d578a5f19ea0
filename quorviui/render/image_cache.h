#pragma once
// A window's cache of skin images, decoded once per window and name. The key is the name (or the
// resource id) alone: a second request returns the first entry unchanged, frame width included.

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "quorviui/os/messages.h"
#include "quorviui/render/image.h"
#include "quorviui/render/resources.h"

namespace quorvi {

struct ImgResInfo {
    std::unique_ptr<Image> image;
    int frame_width = 0;  // image width / frame count
    int height = 0;
    int frame_count = 1;
    std::string name;
    UINT resource_id = 0;

    // The source rectangle of state frame `frame` (clamped to the frames there are).
    CRect FrameRect(int frame) const;
};

class ImageCache {
public:
    ImageCache() = default;
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The entry for `name`, loading `path` on first request; null when it cannot be loaded.
    const ImgResInfo* AddFile(const std::string& name, const std::string& path, int count);
    const ImgResInfo* AddResource(UINT resource_id, std::string_view type, int count, bool from_application,
                                  const ResourceModule& module);
    void Clear();
    std::size_t Size() const;

private:
    static std::unique_ptr<ImgResInfo> Make(std::unique_ptr<Image> image, int count);

    mutable std::mutex mutex_;
    std::map<std::string, std::unique_ptr<ImgResInfo>> by_name_;
    std::map<UINT, std::unique_ptr<ImgResInfo>> by_app_resource_;
    std::map<UINT, std::unique_ptr<ImgResInfo>> by_library_resource_;
};

}  // namespace quorvi
