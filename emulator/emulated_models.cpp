#include "emulator/emulated_models.h"

#include "generated/product_models.h"

namespace tastrel {
namespace {

// The emulated keyboards present exactly the identities config.xml gives the product's models; a
// config.xml without one of these models stops the build here.
template <int device_type>
KeyboardModel ProductModel() {
    constexpr const product::Model& described = product::ModelOf(device_type);
    KeyboardModel model{described.name, described.device_type, {}};
    for (int i = described.first_connection; i < described.first_connection + described.connection_count; ++i) {
        const product::Connection& c = product::kConnections[i];
        model.connections.push_back({c.mode, c.vendor_id, c.product_id});
    }
    return model;
}

}  // namespace

KeyboardModel TastrelK1Model() { return ProductModel<201>(); }

KeyboardModel TastrelK0Model() { return ProductModel<101>(); }

}  // namespace tastrel
