/*
 * Builds, stores and hands out the immutable page snapshot. The current snapshot sits in one
 * function-local shared pointer behind a mutex: publishing swaps the pointer, and readers copy it
 * under the lock and keep their copy, so a page in progress keeps its snapshot after a newer
 * publish. BuildPageSnapshot gathers settings, document sections, deployment values and resources,
 * converting texts to Windows-1251. Every path that makes a snapshot, including the default one,
 * ends in FinishPageSnapshot so the derived city log buttons match the city list.
 */
#include "pages/PageSnapshot.h"

#include <cstdio>
#include <mutex>
#include <random>

#include "core/CResource.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "pages/PageRewriters.h"

namespace qv {

namespace {

// A function-local static, so the mutex exists on first use whatever the order of static
// initialisation.
std::mutex& SnapshotMutex() {
    static std::mutex m;
    return m;
}

// The first call stores a default snapshot whose derived texts are already filled, so
// CurrentPageSnapshot never returns null before the first publish; reads and writes of the slot go
// through SnapshotMutex.
std::shared_ptr<const PageSnapshot>& SnapshotSlot() {
    static std::shared_ptr<const PageSnapshot> slot = [] {
        auto s = std::make_shared<PageSnapshot>();
        FinishPageSnapshot(*s);
        return std::shared_ptr<const PageSnapshot>(std::move(s));
    }();
    return slot;
}

// A null pointer converts as an empty text.
std::string Cp(const char* utf8) { return Cp1251::FromUtf8(utf8 ? utf8 : ""); }

}  // namespace

void FinishPageSnapshot(PageSnapshot& snapshot) {
    snapshot.cityLogButtons = BuildCityLogButtons(snapshot.cities);
}

// Example: smileys a (20x20) and b (15x15) with lastChildComplete true give
// "if(arrSmiles){arrSmiles = {'a':{w:20,h:20},'b':{w:15,h:15}};}"; with false a comma also follows
// the b entry. The 64-byte buffer holds the fixed text and two ints.
std::string SmileyTableScript(const std::vector<PageSnapshot::Smiley>& complete, bool lastChildComplete) {
    std::string entries;
    char buf[64];
    for (size_t i = 0; i < complete.size(); ++i) {
        const auto& s = complete[i];
        std::snprintf(buf, sizeof buf, "':{w:%d,h:%d}", s.width, s.height);
        entries += "'" + s.img + buf;
        if (!(lastChildComplete && i + 1 == complete.size())) entries += ",";
    }
    return "if(arrSmiles){arrSmiles = {" + entries + "};}";
}

void PublishPageSnapshot(std::shared_ptr<const PageSnapshot> snapshot) {
    // A null snapshot is ignored, so the slot never becomes null.
    if (!snapshot) return;
    std::lock_guard<std::mutex> lock(SnapshotMutex());
    SnapshotSlot() = std::move(snapshot);
}

std::shared_ptr<const PageSnapshot> CurrentPageSnapshot() {
    std::lock_guard<std::mutex> lock(SnapshotMutex());
    // Returns a copy of the pointer, which keeps that snapshot alive for the caller after later
    // publishes.
    return SnapshotSlot();
}

std::shared_ptr<PageSnapshot> BuildPageSnapshot(const TMyRegistry& settings, const std::string& cityName,
                                                pugi::xml_node usersRoot, pugi::xml_node commonRoot,
                                                bool hasCurrentUser, const CResource& resources,
                                                const Deployment& hosts) {
    auto s = std::make_shared<PageSnapshot>();
    s->cityName = cityName;
    s->reminder = settings.reminder;
    s->hasCurrentUser = hasCurrentUser;

    // Creating the missing settings and BlockedHosts nodes changes the users document itself; only
    // element children are read as host names.
    if (usersRoot) {
        pugi::xml_node settingsNode = usersRoot.child("settings");
        if (!settingsNode) settingsNode = usersRoot.append_child("settings");
        pugi::xml_node blocked = settingsNode.child("BlockedHosts");
        if (!blocked) blocked = settingsNode.append_child("BlockedHosts");
        for (pugi::xml_node h = blocked.first_child(); h; h = h.next_sibling())
            if (h.type() == pugi::node_element) s->blockedHosts.emplace_back(h.text().get());
    }

    s->imageHostBase = "http://" + hosts.imageHost;
    s->domainSuffix1 = hosts.domainSuffix1;
    s->dungeonHost = hosts.dungeonHost;
    s->newCapitalHost = hosts.newCapitalHost;
    s->capitalCityHost = hosts.capitalCityHost;
    // Only the seller nick is converted to Windows-1251; the other seller values are copied
    // unchanged.
    s->sellerNick = Cp(hosts.sellerNick.c_str());
    s->sellerEmail = hosts.sellerEmail;
    s->sellerMessenger = hosts.sellerMessenger;
    s->sellerPayUrl1 = hosts.sellerPayUrl1;
    s->sellerPayUrl2 = hosts.sellerPayUrl2;

    if (commonRoot) {
        pugi::xml_node smiles = commonRoot.child("smiles");
        // The last element child decides the trailing comma: it counts as complete only when that
        // very element has img, width and height, and incomplete smileys are skipped without
        // breaking the list.
        pugi::xml_node lastChild;
        for (pugi::xml_node c = smiles.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) lastChild = c;
        bool lastComplete = false;
        for (pugi::xml_node c = smiles.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            if (!c.attribute("img") || !c.attribute("width") || !c.attribute("height")) continue;
            s->smiles.push_back({Cp(c.attribute("img").value()), c.attribute("width").as_int(),
                                 c.attribute("height").as_int()});
            if (c == lastChild) lastComplete = true;
        }
        s->smilesScript = SmileyTableScript(s->smiles, lastComplete);
        // Cities keep document order; a missing caption or subHost attribute gives an empty text.
        for (pugi::xml_node c = commonRoot.child("cities").first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            s->cities.push_back({Cp(c.attribute("caption").value()), Cp(c.attribute("subHost").value())});
        }
    } else {
        // Without a common document the script holds an empty table.
        s->smilesScript = SmileyTableScript({}, false);
    }

    s->mainFrameHtml = resources.Html("main_frame.htm");
    s->commonInfHtml = resources.Html("commoninf.htm");
    FinishPageSnapshot(*s);
    return s;
}

void PublishPageSnapshotFromProgram(TMyRegistry& settings, TQV& data) {
    // Reuses the city of the snapshot current now, so a rebuild after a settings change keeps the
    // city the game named earlier.
    PublishPageSnapshotFromProgram(settings, data, CurrentPageSnapshot()->cityName);
}

void PublishPageSnapshotFromProgram(TMyRegistry& settings, TQV& data, const std::string& cityName) {
    PublishPageSnapshot(BuildPageSnapshot(settings, cityName, data.usersDocument.root, data.commonDocument.root,
                                          static_cast<bool>(data.currentUser), Resources(), Hosts()));
}

std::string RandomCityHost(const PageSnapshot& snapshot) {
    // One generator per thread, so no lock is needed.
    thread_local std::mt19937 gen(std::random_device{}());
    const size_t count = snapshot.cities.size();
    if (count == 0) return snapshot.capitalCityHost;
    // The first eight cities are equally likely; a shorter list wraps around.
    return snapshot.cities[(gen() % 8) % count].subHost;
}

}  // namespace qv
