#pragma once
// A list of images owned by an application object (not tied to a window): icons of list items and
// the like, each with an id and a number of equal-width frames.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "quorviui/base/geometry.h"
#include "quorviui/render/draw_context.h"
#include "quorviui/render/image.h"

namespace quorvi {

struct M_IMAGELIST {
    std::unique_ptr<Image> image;  // null when the file could not be loaded
    int frame_width = 0;
    int height = 0;
    int id = 0;
    int frame_count = 1;
    std::string path;
};

class MImageList {
public:
    MImageList() = default;
    MImageList(const MImageList&) = delete;
    MImageList& operator=(const MImageList&) = delete;

    // Appends; `path` is a full path. An image that fails to load is stored without picture.
    int AddImage(const std::string& path, int id, int count);
    // Inserts before `index` (-1 appends and returns the new index; an insertion at an index
    // returns -1). An index outside -1 .. size-1 or an empty path adds nothing and returns -1.
    int InsertImage(int index, const std::string& path, int id, int count);
    void DrawItemIcon(DrawContext& dc, const CRect& rect, int index) const;
    void DrawItemIcon(DrawContext& dc, const CRect& rect, int index, int frame) const;
    const M_IMAGELIST* GetItemImageData(int index) const;
    const M_IMAGELIST* GetImageDataByID(int id) const;
    std::string GetImagePath(int index) const;
    std::string GetImagePathByID(int id) const;
    int GetImageCount() const;
    void SetDrawImgSize(int cx, int cy);
    CSize GetIconSize() const;
    void DelAllImages();

private:
    static std::unique_ptr<M_IMAGELIST> Load(const std::string& path, int id, int count);

    mutable std::recursive_mutex mutex_;
    std::vector<std::unique_ptr<M_IMAGELIST>> entries_;
    CSize icon_size_;
};

}  // namespace quorvi
