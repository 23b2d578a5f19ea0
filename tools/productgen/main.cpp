// productgen PRODUCT_FOLDER --header OUT.h
// productgen PRODUCT_FOLDER TEMPLATE OUT
// Makes every file that names the product's USB ids from the config.xml of PRODUCT_FOLDER, read by the
// same loader the program uses: the C++ header of the product's models, or a copy of TEMPLATE with its
// placeholders @HIDRAW_UDEV_RULES@, @INPUT_UDEV_RULES@ and @MODALIASES@ filled in. Exits 1, writing
// nothing, when config.xml has an unusable id, so no rule can open a device that is not the product's.

#include <cstdio>
#include <optional>
#include <string>

#include "app/core/product_description.h"
#include "app/xml/file_io.h"
#include "tools/productgen/product_texts.h"
#include "tools/productgen/template_fill.h"
#include "tools/productgen/usb_identities.h"

namespace {

using namespace tastrel;
using namespace tastrel::productgen;

int Fail(const std::string& what) {
    std::fprintf(stderr, "productgen: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PRODUCT_FOLDER --header OUT.h\n       %s PRODUCT_FOLDER TEMPLATE OUT\n", argv[0],
                     argv[0]);
        return 2;
    }
    const std::string folder = argv[1], input = argv[2], output = argv[3];
    const ProductDescription product = LoadProductDescription(folder);
    const IdentityList ids = CollectIdentities(product);
    if (!ids.errors.empty()) {
        for (const std::string& error : ids.errors) Fail(ProductDescriptionPath(folder) + ": " + error);
        return 1;
    }

    std::string text;
    if (input == "--header") {
        text = ModelsHeader(product);
    } else {
        const std::optional<std::string> source = ReadFileBytes(input);
        if (!source) return Fail("cannot read " + input);
        const FilledText filled = FillTemplate(*source, {{"HIDRAW_UDEV_RULES", UdevRuleLines(ids.identities, NodeKind::Hidraw)},
                                                         {"INPUT_UDEV_RULES", UdevRuleLines(ids.identities, NodeKind::InputEvents)},
                                                         {"MODALIASES", ModaliasLines(ids.identities)}});
        if (!filled.errors.empty()) {
            for (const std::string& error : filled.errors) Fail(input + ": " + error);
            return 1;
        }
        text = filled.text;
    }
    if (!WriteFileAtomically(output, text)) return Fail("cannot write " + output);
    return 0;
}
