#pragma once
// Everything the page rewriters and the blocked-host check read from the settings, the data
// documents, the deployment values and the resource folder, copied into one immutable object.
//
// The rewriters run on the proxy's threads while the main thread edits the documents, so they
// never touch the documents themselves: the main thread builds a snapshot and publishes it
// (an atomic swap of a shared pointer); a page takes the snapshot current when it starts and
// keeps it for the whole rewrite. Whatever a page changes (the quick-use lists, the alignment
// value) travels back to the main thread as PageEffects (PageEffects.h).
//
// The main thread publishes at start (StartInterception) and again after every change that
// the rewriters must see: login and logout (current user, character name), a change of city
// (cityName), the settings dialog (reminder, sortEnabled, blocked hosts) and the cache
// settings. PublishPageSnapshotFromProgram() does all of it from the objects it is given.
//
// All texts are Windows-1251 bytes unless the field says otherwise.

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace qv {

struct PageSnapshot {
    struct Smiley {
        std::string img;  // image name
        int width = 0;
        int height = 0;
    };
    struct City {
        std::string caption;
        std::string subHost;
    };

    // ---- settings -------------------------------------------------------------------------
    std::string cityName;        // short name of the current game city
    int reminder = 0;            // autohit/reminder: announce the start of a battle
    // A character was logged in when the snapshot was built. Informational: the quick-use
    // lists of a page go to the user that is current when the main thread applies them.
    bool hasCurrentUser = false;
    // settings/BlockedHosts, the texts of its child elements in document order (UTF-8, as
    // the blocked-host check receives host names).
    std::vector<std::string> blockedHosts;

    // ---- deployment values ----------------------------------------------------------------
    std::string imageHostBase = "http://img.arenagame.com";   // "http://" + image host
    std::string domainSuffix1 = ".arenagame.com";             // the international domain
    std::string dungeonHost = "dungeon.arenagame.com";
    std::string newCapitalHost = "newcapitalcity.arenagame.com";
    std::string capitalCityHost = "capitalcity.arenagame.com";  // when there is no city list
    std::string sellerNick;                                   // Windows-1251
    std::string sellerEmail;
    std::string sellerMessenger;
    std::string sellerPayUrl1;
    std::string sellerPayUrl2;
    // Online-status picture of the seller's messenger number: prefix + number + suffix.
    std::string messengerStatusPrefix = "http://status.messenger.example/";
    std::string messengerStatusSuffix = ".gif";

    // ---- data module ----------------------------------------------------------------------
    std::vector<Smiley> smiles;   // section smiles: children with img, width and height
    std::string smilesScript;     // the smiley table script, page form
    std::vector<City> cities;     // section cities, in order

    // ---- resources ------------------------------------------------------------------------
    std::string mainFrameHtml;    // "main_frame.htm" ("" when missing)
    std::string commonInfHtml;    // "commoninf.htm"

    // ---- texts built from the values above (FinishPageSnapshot) ----------------------------
    std::string cityLogButtons;   // the city log buttons of the applications page
};

// Fills the derived texts of a snapshot (call after changing any of the fields above).
void FinishPageSnapshot(PageSnapshot& snapshot);

// The smiley table script, page form, built from the smiles section's children: entries
// "'img':{w:W,h:H}" for the complete ones, each followed by "," unless it is the section's
// last child. Public for the data module and for tests.
std::string SmileyTableScript(const std::vector<PageSnapshot::Smiley>& complete,
                              bool lastChildComplete);

// Publishes a snapshot for every later page. Safe from any thread.
void PublishPageSnapshot(std::shared_ptr<const PageSnapshot> snapshot);
// The current snapshot; a snapshot of defaults before the first publish. Safe from any thread.
std::shared_ptr<const PageSnapshot> CurrentPageSnapshot();

}  // namespace qv

// ---- building a snapshot from the program's objects (main thread only) ------------------------
namespace qv {

class TMyRegistry;
class CResource;
struct Deployment;
class TQV;

// Builds a snapshot from the settings, the current game city (cp1251, as the game session holds
// it), the users and common documents' roots, whether a user is current, the resource folder and
// the deployment values. Creates settings/BlockedHosts when it
// is missing (the blocked-host check expects it).
std::shared_ptr<PageSnapshot> BuildPageSnapshot(const TMyRegistry& settings, const std::string& cityName,
                                                pugi::xml_node usersRoot, pugi::xml_node commonRoot,
                                                bool hasCurrentUser, const CResource& resources,
                                                const Deployment& hosts);

// Builds from the program's settings and data module (with Resources() and Hosts()) and
// publishes. Call on the main thread after every change listed above. The city is the one of
// the snapshot before, unless the game has named another (cityName, cp1251).
void PublishPageSnapshotFromProgram(TMyRegistry& settings, TQV& data);
void PublishPageSnapshotFromProgram(TMyRegistry& settings, TQV& data, const std::string& cityName);

// One of the first eight cities of the snapshot's list, at random (the game's information pages
// answer on every city host); capitalCityHost when the list is empty. Safe from any thread.
std::string RandomCityHost(const PageSnapshot& snapshot);

}  // namespace qv
