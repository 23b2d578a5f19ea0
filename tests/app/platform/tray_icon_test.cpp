/*
 * Drives a TrayIcon against a fake StatusNotifierWatcher and a bus client that plays the panel,
 * checking what a desktop panel would read and send over D-Bus. FakeWatcher serves a per-process
 * watcher name and records each item's bus name as it registers; TrayIcon is pointed at that name
 * and reports clicks and menu commands to EventLog on the tray's own thread. Most tests build a
 * watcher, add the tray, wait for the registration, then read item properties or call the item and
 * its menu at /MenuBar through client_. Handlers run on other threads, so results are read under a
 * mutex and waited for.
 */
#include "app/platform/tray_icon.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <mutex>
#include <vector>

#include "app/platform/dbus_menu.h"
#include "app/platform/status_notifier_item.h"
#include "tests/app/core/scoped_env.h"
#include "tests/app/platform/fake_bus_service.h"
#include "tests/app/xml/encoding_samples.h"

namespace tastrel {
namespace {

using testing::BusClient;
using testing::FakeBusService;
using testing::ScopedEnv;
using testing::ScratchFolder;
using testing::WaitUntil;

constexpr char kItemInterface[] = "org.kde.StatusNotifierItem";
constexpr char kMenuInterface[] = "com.canonical.dbusmenu";

constexpr char kWatcherIntrospection[] = R"xml(
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem">
      <arg type="s" name="service" direction="in"/>
    </method>
    <method name="RegisterStatusNotifierHost">
      <arg type="s" name="service" direction="in"/>
    </method>
  </interface>
</node>)xml";

// A watcher name of this program's own: other programs on the test bus run their own panels.
const std::string& WatcherName() {
    // The process id keeps test processes that share one session bus from registering with each
    // other's watchers; the static builds the name once, so every FakeWatcher and TrayIcon in this
    // process agree on it.
    static const std::string name = "org.tastrel.test.Watcher" + std::to_string(::getpid());
    return name;
}

// The panel side: a watcher that records which items register, as the desktop's would.
class FakeWatcher {
public:
    // The handler runs on the service's own thread, which is why items_ is guarded by mutex_ and
    // why service_ is declared after the members it touches: members are destroyed in reverse
    // order, so the service goes first.
    FakeWatcher()
        : service_(WatcherName(), "/StatusNotifierWatcher", kWatcherIntrospection,
                   [this](const std::string&, const std::string& method, GVariant* parameters,
                          GDBusMethodInvocation* invocation) {
                       if (method == "RegisterStatusNotifierItem") {
                           const gchar* service = nullptr;
                           // "&s" borrows the string from parameters; emplace_back copies it into
                           // a std::string before parameters is released.
                           g_variant_get(parameters, "(&s)", &service);
                           std::lock_guard lock(mutex_);
                           items_.emplace_back(service);
                       }
                       // Every method call gets an empty reply, including
                       // RegisterStatusNotifierHost, which is accepted but not recorded, so no
                       // caller waits on a missing answer.
                       g_dbus_method_invocation_return_value(invocation, nullptr);
                   }) {}

    bool IsReady() const { return service_.IsReady(); }
    FakeBusService& Service() { return service_; }

    // Returns a copy taken under the lock, so callers can read it while the service thread keeps
    // appending.
    std::vector<std::string> Items() {
        std::lock_guard lock(mutex_);
        return items_;
    }
    bool WaitForItems(std::size_t count) {
        // Uses >= because registrations accumulate over a test; a watcher shared by several trays
        // waits for the n-th one.
        return WaitUntil([&] { return Items().size() >= count; });
    }

private:
    std::mutex mutex_;
    std::vector<std::string> items_;
    FakeBusService service_;  // last: its thread calls back into the members above
};

// What the tray icon reported to its owner, on the tray's own thread.
class EventLog {
public:
    // The returned handler captures this, so the EventLog must outlive the tray that calls it.
    TrayIcon::EventHandler Handler() {
        return [this](const TrayEvent& event) {
            std::lock_guard lock(mutex_);
            events_.push_back(event);
        };
    }
    std::vector<TrayEvent> Events() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    bool WaitFor(std::size_t count) {
        return WaitUntil([&] { return Events().size() >= count; });
    }

private:
    std::mutex mutex_;
    std::vector<TrayEvent> events_;
};

// A square icon of one colour, written as a Windows .ico by gdk-pixbuf.
std::string WriteIcon(const ScratchFolder& folder, int size, const guint8 rgba[4]) {
    GObjectPtr<GdkPixbuf> picture(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, size, size));
    // Packs the colour as 0xRRGGBBAA, the order gdk_pixbuf_fill takes: {0x11, 0x22, 0x33, 0xFF}
    // becomes 0x112233FF.
    const guint32 pixel = (guint32{rgba[0]} << 24) | (guint32{rgba[1]} << 16) | (guint32{rgba[2]} << 8) | rgba[3];
    gdk_pixbuf_fill(picture.get(), pixel);
    const std::string path = folder.File("Tastrel.ico");
    EXPECT_TRUE(gdk_pixbuf_save(picture.get(), path.c_str(), "ico", nullptr, nullptr));
    return path;
}

std::string StringOf(const GVariantPtr& value) {
    return value && g_variant_is_of_type(value.get(), G_VARIANT_TYPE_STRING) ? g_variant_get_string(value.get(), nullptr)
                                                                              : "<none>";
}

class TrayIconTest : public ::testing::Test {
protected:
    TrayIconContent Content(std::string name = "Tastrel") const {
        // The icon path names a file nobody writes in the scratch folder, so by default the tray
        // has no picture and falls back to a themed name.
        return {std::move(name), folder_.File("missing.ico"), "Close options", "Exit"};
    }

    // The bus name the item registered under, once the watcher has it.
    std::string RegisteredItem(FakeWatcher& watcher, std::size_t index = 0) {
        // Waits for index + 1 registrations because one watcher keeps every item registered during
        // the test.
        EXPECT_TRUE(watcher.WaitForItems(index + 1));
        const std::vector<std::string> items = watcher.Items();
        // After a timeout the EXPECT above has recorded the failure, and the empty name makes the
        // following property reads fail too.
        return items.size() > index ? items[index] : std::string();
    }

    GVariantPtr ItemProperty(const std::string& item, const char* name) {
        return client_.Property(item, kStatusNotifierItemPath, kItemInterface, name);
    }

    // The labels of the root's children, and the revision, as a panel reads them.
    std::vector<std::string> MenuLabels(const std::string& item, guint32* revision = nullptr) {
        // Asks for the layout under the root (id 0) at every depth (-1) with all properties (empty
        // list); the reply is the revision and the root as (id, properties, children), each child
        // wrapped in a variant.
        GVariantPtr layout = client_.Call(item, "/MenuBar", kMenuInterface, "GetLayout",
                                          g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)),
                                          "(u(ia{sv}av))");
        std::vector<std::string> labels;
        if (!layout) return labels;
        GVariant* children = nullptr;
        guint32 layout_revision = 0;
        // Null targets skip the root's id and properties; children comes back as a new reference,
        // released after the loop.
        g_variant_get(layout.get(), "(u(i@a{sv}@av))", &layout_revision, nullptr, nullptr, &children);
        if (revision) *revision = layout_revision;
        GVariantIter iter;
        g_variant_iter_init(&iter, children);
        GVariant* child = nullptr;
        // Each child is a (id, properties, children) tuple; "v" unwraps it into a new reference,
        // released at the end of the iteration.
        while (g_variant_iter_next(&iter, "v", &child)) {
            const gchar* label = "";
            GVariant* properties = nullptr;
            g_variant_get(child, "(i@a{sv}@av)", nullptr, &properties, nullptr);
            // A child without a label keeps the empty default; "&s" borrows from properties, so
            // the label is copied before properties is released.
            g_variant_lookup(properties, "label", "&s", &label);
            labels.emplace_back(label);
            g_variant_unref(properties);
            g_variant_unref(child);
        }
        g_variant_unref(children);
        return labels;
    }

    ScratchFolder folder_;
    BusClient client_;
    EventLog log_;
};

TEST_F(TrayIconTest, RegistersWithTheWatcherAndShowsTheDeviceName) {
    FakeWatcher watcher;
    ASSERT_TRUE(watcher.IsReady());
    TrayIcon tray(log_.Handler(), WatcherName());
    ASSERT_TRUE(tray.Add(Content()));
    EXPECT_TRUE(tray.IsShown());

    const std::string item = RegisteredItem(watcher);
    // rfind with position 0 is a starts-with check on the bus name the tray registered under.
    EXPECT_EQ(item.rfind("org.kde.StatusNotifierItem-", 0), 0u) << item;
    // The watcher records the item as the call arrives, while the tray learns of its registration
    // only from the reply, so the flag may lag behind.
    EXPECT_TRUE(WaitUntil([&] { return tray.IsRegistered(); }));
    EXPECT_EQ(StringOf(ItemProperty(item, "Id")), "Tastrel");
    EXPECT_EQ(StringOf(ItemProperty(item, "Title")), "Tastrel");
    EXPECT_EQ(StringOf(ItemProperty(item, "Status")), "Active");

    GVariantPtr tip = ItemProperty(item, "ToolTip");
    ASSERT_TRUE(tip);
    const gchar* tip_title = nullptr;
    // The tooltip is (icon name, pixmaps, title, description); only the title is read.
    g_variant_get(tip.get(), "(&s@a(iiay)&s&s)", nullptr, nullptr, &tip_title, nullptr);
    EXPECT_STREQ(tip_title, "Tastrel");

    GVariantPtr menu = ItemProperty(item, "Menu");
    ASSERT_TRUE(menu);
    EXPECT_STREQ(g_variant_get_string(menu.get(), nullptr), "/MenuBar");
    GVariantPtr is_menu = ItemProperty(item, "ItemIsMenu");
    ASSERT_TRUE(is_menu);
    // False tells panels that a primary click should go to Activate instead of opening the menu.
    EXPECT_FALSE(g_variant_get_boolean(is_menu.get()));
}

TEST_F(TrayIconTest, IconPixmapsComeFromTheIconFileInNetworkByteOrder) {
    const guint8 rgba[4] = {0x11, 0x22, 0x33, 0xFF};
    TrayIconContent content = Content();
    content.iconFile = WriteIcon(folder_, 32, rgba);
    // The tray is made before the watcher here, so this relies on the tray registering once the
    // watcher's name appears.
    TrayIcon tray(log_.Handler(), WatcherName());
    FakeWatcher watcher;
    ASSERT_TRUE(tray.Add(content));
    const std::string item = RegisteredItem(watcher);

    // With a picture present the themed name is empty, so panels draw the pixmaps instead.
    EXPECT_EQ(StringOf(ItemProperty(item, "IconName")), "");
    GVariantPtr pixmaps = ItemProperty(item, "IconPixmap");
    ASSERT_TRUE(pixmaps);
    std::vector<int> sizes;
    GVariantIter iter;
    g_variant_iter_init(&iter, pixmaps.get());
    gint32 width = 0;
    gint32 height = 0;
    GVariant* bytes = nullptr;
    // Each entry is (width, height, bytes); the @ay target gets a new reference, released at the
    // end of the iteration.
    while (g_variant_iter_next(&iter, "(ii@ay)", &width, &height, &bytes)) {
        sizes.push_back(width);
        EXPECT_EQ(width, height);
        gsize length = 0;
        const auto* argb = static_cast<const guint8*>(g_variant_get_fixed_array(bytes, &length, 1));
        // Four bytes a pixel: the 32-pixel picture gives 32 * 32 * 4 = 4096 bytes.
        ASSERT_EQ(length, static_cast<gsize>(width) * height * 4);
        // A, R, G, B whatever the machine's byte order.
        EXPECT_EQ(argb[0], 0xFF);
        EXPECT_EQ(argb[1], 0x11);
        EXPECT_EQ(argb[2], 0x22);
        EXPECT_EQ(argb[3], 0x33);
        g_variant_unref(bytes);
    }
    // The panel sizes up to the picture's own, none larger.
    EXPECT_EQ(sizes, (std::vector<int>{16, 22, 24, 32}));
}

TEST_F(TrayIconTest, MissingIconFileLeavesAThemedStandInWithoutPicture) {
    FakeWatcher watcher;
    TrayIcon tray(log_.Handler(), WatcherName());
    ASSERT_TRUE(tray.Add(Content()));
    const std::string item = RegisteredItem(watcher);
    // The missing file leaves the themed name in place and an IconPixmap array with no entries.
    EXPECT_EQ(StringOf(ItemProperty(item, "IconName")), "input-keyboard");
    GVariantPtr pixmaps = ItemProperty(item, "IconPixmap");
    ASSERT_TRUE(pixmaps);
    EXPECT_EQ(g_variant_n_children(pixmaps.get()), 0u);
}

TEST_F(TrayIconTest, LongOrBrokenNamesAreCutToTheTipWithoutBreakingCharacters) {
    struct Case {
        const char* what;
        std::string name;
        std::string shown;
    };
    std::string many_e_acute;
    // 200 two-byte characters; the expected title keeps kTrayTipCharacters characters, which is 2
    // * kTrayTipCharacters bytes, so the cut counts characters and not bytes.
    for (int i = 0; i < 200; ++i) many_e_acute += "\xC3\xA9";
    const Case cases[] = {
        {"two-byte characters past the limit", many_e_acute, many_e_acute.substr(0, 2 * kTrayTipCharacters)},
        {"exactly the limit", std::string(kTrayTipCharacters, 'k'), std::string(kTrayTipCharacters, 'k')},
        {"broken UTF-8", "Key\xFF\xFE" "board", "Key\xEF\xBF\xBD\xEF\xBF\xBD" "board"},
    };
    // One watcher for all cases: each tray is destroyed at the end of its iteration and the next
    // registers as a further entry, hence index++.
    FakeWatcher watcher;
    std::size_t index = 0;
    for (const Case& c : cases) {
        TrayIcon tray(log_.Handler(), WatcherName());
        ASSERT_TRUE(tray.Add(Content(c.name))) << c.what;
        const std::string item = RegisteredItem(watcher, index++);
        EXPECT_EQ(StringOf(ItemProperty(item, "Title")), c.shown) << c.what;
        EXPECT_EQ(StringOf(ItemProperty(item, "Id")), c.shown) << c.what;
    }
}

TEST_F(TrayIconTest, PanelClicksReachTheOwnerAsMouseMessages) {
    FakeWatcher watcher;
    TrayIcon tray(log_.Handler(), WatcherName());
    ASSERT_TRUE(tray.Add(Content()));
    const std::string item = RegisteredItem(watcher);

    struct Case {
        const char* method;
        unsigned message;
    };
    // Both activations arrive as a left button press and the context menu as a right button
    // release, with the panel's coordinates passed through.
    const Case cases[] = {
        {"Activate", quorvi::WM_LBUTTONDOWN},
        {"SecondaryActivate", quorvi::WM_LBUTTONDOWN},
        {"ContextMenu", quorvi::WM_RBUTTONUP},
    };
    std::size_t expected = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(client_.Call(item, kStatusNotifierItemPath, kItemInterface, c.method,
                                 g_variant_new("(ii)", 640, 12)))
            << c.method << ": " << client_.lastError;
        // Events accumulate in log_, so each case waits for one more than the case before.
        ASSERT_TRUE(log_.WaitFor(++expected)) << c.method;
        const TrayEvent event = log_.Events().back();
        EXPECT_EQ(event.kind, TrayEvent::Kind::Mouse) << c.method;
        EXPECT_EQ(event.code, c.message) << c.method;
        EXPECT_EQ(event.x, 640) << c.method;
        EXPECT_EQ(event.y, 12) << c.method;
    }
    // Scrolling over the icon means nothing to the program.
    EXPECT_TRUE(client_.Call(item, kStatusNotifierItemPath, kItemInterface, "Scroll",
                             g_variant_new("(is)", 120, "vertical")));
    // Scroll still got a reply above; only no event may come of it.
    EXPECT_EQ(log_.Events().size(), expected);
}

TEST_F(TrayIconTest, MenuItemsCarryTheirCommands) {
    FakeWatcher watcher;
    TrayIcon tray(log_.Handler(), WatcherName());
    ASSERT_TRUE(tray.Add(Content()));
    const std::string item = RegisteredItem(watcher);
    EXPECT_EQ(MenuLabels(item), (std::vector<std::string>{"Close options", "Exit"}));

    // Event takes (item id, event name, data, timestamp); the lambda is true only when a reply
    // arrives.
    auto event = [&](int id, const char* name) {
        return client_.Call(item, "/MenuBar", kMenuInterface, "Event",
                            g_variant_new("(isvu)", id, name, g_variant_new_int32(0), 0u)) != nullptr;
    };
    // Hovering and opening carry no command; a click does.
    EXPECT_TRUE(event(0, "opened"));
    EXPECT_TRUE(event(1, "hovered"));
    EXPECT_TRUE(event(1, "clicked"));
    EXPECT_TRUE(event(2, "clicked"));
    ASSERT_TRUE(log_.WaitFor(2));
    const std::vector<TrayEvent> events = log_.Events();
    // Waiting for two and then requiring exactly two shows that the opened and hovered events
    // added nothing.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, TrayEvent::Kind::Command);
    EXPECT_EQ(events[0].code, static_cast<unsigned>(kTrayCommandCloseOptions));
    EXPECT_EQ(events[1].kind, TrayEvent::Kind::Command);
    EXPECT_EQ(events[1].code, static_cast<unsigned>(kTrayCommandExit));

    // The batch form some panels use: unknown ids come back as errors, known ones still run.
    GVariantPtr errors = client_.Call(item, "/MenuBar", kMenuInterface, "EventGroup",
                                      g_variant_new_parsed("([(2, 'clicked', <0>, uint32 0), "
                                                           "(7, 'clicked', <0>, uint32 0)],)"),
                                      "(ai)");
    ASSERT_TRUE(errors) << client_.lastError;
    GVariantPtr error_ids(g_variant_get_child_value(errors.get(), 0));
    // Only id 7 is unknown; the click on id 2 in the same batch still produces a third Exit
    // command.
    ASSERT_EQ(g_variant_n_children(error_ids.get()), 1u);
    gint32 error_id = 0;
    g_variant_get_child(error_ids.get(), 0, "i", &error_id);
    EXPECT_EQ(error_id, 7);
    ASSERT_TRUE(log_.WaitFor(3));
    EXPECT_EQ(log_.Events()[2].code, static_cast<unsigned>(kTrayCommandExit));

    // Unknown items are refused rather than guessed at.
    EXPECT_FALSE(event(9, "clicked"));
    EXPECT_FALSE(client_.Call(item, "/MenuBar", kMenuInterface, "GetLayout",
                              g_variant_new("(ii@as)", 9, -1, g_variant_new_strv(nullptr, 0))));
    // Neither the refused click nor the refused layout request added an event.
    EXPECT_EQ(log_.Events().size(), 3u);
}

TEST_F(TrayIconTest, MenuPropertiesAnswerWhatPanelsAsk) {
    FakeWatcher watcher;
    TrayIcon tray(log_.Handler(), WatcherName());
    ASSERT_TRUE(tray.Add(Content()));
    const std::string item = RegisteredItem(watcher);

    GVariantPtr version = client_.Property(item, "/MenuBar", kMenuInterface, "Version");
    ASSERT_TRUE(version);
    // The dbusmenu protocol version the menu announces.
    EXPECT_EQ(g_variant_get_uint32(version.get()), 3u);

    GVariantPtr label = client_.Call(item, "/MenuBar", kMenuInterface, "GetProperty",
                                     g_variant_new("(is)", 2, "label"), "(v)");
    ASSERT_TRUE(label) << client_.lastError;
    GVariantPtr label_value(g_variant_get_child_value(label.get(), 0));
    GVariantPtr label_text(g_variant_get_variant(label_value.get()));
    EXPECT_STREQ(g_variant_get_string(label_text.get(), nullptr), "Exit");
    // Asking for a property the entry does not have is an error rather than an empty value.
    EXPECT_FALSE(client_.Call(item, "/MenuBar", kMenuInterface, "GetProperty", g_variant_new("(is)", 2, "icon-name")));

    // An empty id list means every item, root included; a depth of 0 gives the root alone.
    GVariantPtr group = client_.Call(item, "/MenuBar", kMenuInterface, "GetGroupProperties",
                                     g_variant_new_parsed("(@ai [], ['label'])"), "(a(ia{sv}))");
    ASSERT_TRUE(group) << client_.lastError;
    GVariantPtr entries(g_variant_get_child_value(group.get(), 0));
    // Three entries: the root and its two children.
    EXPECT_EQ(g_variant_n_children(entries.get()), 3u);
    GVariantPtr root = client_.Call(item, "/MenuBar", kMenuInterface, "GetLayout",
                                    g_variant_new("(ii@as)", 0, 0, g_variant_new_strv(nullptr, 0)),
                                    "(u(ia{sv}av))");
    ASSERT_TRUE(root);
    GVariant* children = nullptr;
    g_variant_get(root.get(), "(u(i@a{sv}@av))", nullptr, nullptr, nullptr, &children);
    // Depth 0 returns the root with no children attached.
    EXPECT_EQ(g_variant_n_children(children), 0u);
    g_variant_unref(children);
}

TEST_F(TrayIconTest, NewMenuTextsReachThePanel) {
    FakeWatcher watcher;
    TrayIcon tray(log_.Handler(), WatcherName());
    ASSERT_TRUE(tray.Add(Content()));
    const std::string item = RegisteredItem(watcher);
    guint32 first_revision = 0;
    MenuLabels(item, &first_revision);

    std::mutex mutex;
    std::vector<guint32> announced;
    guint subscription = 0;
    // The connection belongs to the service's loop, so subscribing and unsubscribing run on that
    // loop's thread via Invoke.
    watcher.Service().Loop().Invoke([&] {
        subscription = g_dbus_connection_signal_subscribe(
            watcher.Service().Connection(), nullptr, kMenuInterface, "LayoutUpdated", "/MenuBar", nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
               gpointer data) {
                // The callback runs on the service's loop thread, hence the mutex; the heap pair
                // passed below is freed by the destroy notifier once the subscription ends.
                auto* record = static_cast<std::pair<std::mutex*, std::vector<guint32>*>*>(data);
                guint32 revision = 0;
                g_variant_get(parameters, "(ui)", &revision, nullptr);
                std::lock_guard lock(*record->first);
                record->second->push_back(revision);
            },
            new std::pair<std::mutex*, std::vector<guint32>*>(&mutex, &announced),
            [](gpointer data) { delete static_cast<std::pair<std::mutex*, std::vector<guint32>*>*>(data); });
    });
    // The subscription's match rule must reach the bus before the signal does.
    ASSERT_TRUE(client_.Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Peer", "Ping",
                             nullptr));

    // The texts go through MenuLabel: the lone underscore is doubled and "&S" becomes the mnemonic
    // "_S".
    tray.SetMenuTexts("Fechar_opções", "&Sair");
    guint32 revision = 0;
    EXPECT_EQ(MenuLabels(item, &revision), (std::vector<std::string>{"Fechar__opções", "_Sair"}));
    // A changed menu must carry a higher revision than the one read before the change.
    EXPECT_GT(revision, first_revision);
    EXPECT_TRUE(WaitUntil([&] {
        std::lock_guard lock(mutex);
        // The LayoutUpdated signal carries (revision, parent); waiting for the revision GetLayout
        // returned ties the signal to this change.
        return !announced.empty() && announced.back() == revision;
    }));
    // Unsubscribing on the loop thread before mutex and announced leave scope stops further
    // callbacks and frees the pair.
    watcher.Service().Loop().Invoke(
        [&] { g_dbus_connection_signal_unsubscribe(watcher.Service().Connection(), subscription); });
}

TEST_F(TrayIconTest, RegistersWithAWatcherThatAppearsLater) {
    TrayIcon tray(log_.Handler(), WatcherName());
    ASSERT_TRUE(tray.Add(Content()));
    EXPECT_TRUE(tray.IsShown());
    // With no watcher on the bus the icon counts as shown but not registered.
    EXPECT_FALSE(tray.IsRegistered());
    {
        FakeWatcher first;
        ASSERT_TRUE(first.WaitForItems(1));
        // Leaving this scope destroys the first watcher, so its name leaves the bus.
        EXPECT_TRUE(WaitUntil([&] { return tray.IsRegistered(); }));
    }
    // The panel restarts: its new watcher gets the item again.
    EXPECT_TRUE(WaitUntil([&] { return !tray.IsRegistered(); }));
    FakeWatcher second;
    ASSERT_TRUE(second.WaitForItems(1));
    EXPECT_TRUE(WaitUntil([&] { return tray.IsRegistered(); }));
}

TEST_F(TrayIconTest, RemoveTakesTheItemOffTheBusAndAddWorksAgain) {
    FakeWatcher watcher;
    TrayIcon tray(log_.Handler(), WatcherName());
    ASSERT_TRUE(tray.Add(Content()));
    // A second Add is refused while the icon is shown.
    EXPECT_FALSE(tray.Add(Content())) << "a second add while shown";
    const std::string item = RegisteredItem(watcher);
    EXPECT_TRUE(client_.HasOwner(item));

    tray.Remove();
    EXPECT_FALSE(tray.IsShown());
    EXPECT_FALSE(tray.IsRegistered());
    // Remove releases the item's bus name as well.
    EXPECT_FALSE(client_.HasOwner(item));
    tray.Remove();  // nothing left to remove

    ASSERT_TRUE(tray.Add(Content()));
    const std::string again = RegisteredItem(watcher, 1);
    // The item comes back under a different bus name.
    EXPECT_NE(again, item);
    EXPECT_TRUE(client_.HasOwner(again));
}

TEST_F(TrayIconTest, WithoutASessionBusTheIconIsNotShown) {
    // Points the session bus at a socket path nobody creates in the scratch folder, so connecting
    // fails and the ScopedEnv restores the variable afterwards.
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder_.File("no-bus"));
    TrayIcon tray(log_.Handler(), WatcherName());
    EXPECT_FALSE(tray.Add(Content()));
    EXPECT_FALSE(tray.IsShown());
    tray.SetMenuTexts("a", "b");  // harmless while not shown
}

// "&" marks a mnemonic and becomes "_"; "&&" is a literal "&"; a literal "_" is doubled so it is
// not taken as a mnemonic; a trailing "&" has nothing to mark and stays.
TEST(MenuLabelTest, WindowsMnemonicsBecomeDbusmenuMnemonics) {
    const std::pair<const char*, const char*> cases[] = {
        {"Exit", "Exit"},
        {"&Exit", "_Exit"},
        {"Save && quit", "Save & quit"},
        {"snake_case", "snake__case"},
        {"trailing&", "trailing&"},
        {"", ""},
    };
    for (const auto& [text, label] : cases) EXPECT_EQ(MenuLabel(text), label) << text;
}

}  // namespace
}  // namespace tastrel
