#pragma once
// The demo game site: answers one request by its host (virtual hosting) and path, from the
// site folder and from the game's state. Knows nothing of the network.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "BattleLogs.h"
#include "GameWorld.h"
#include "HttpExchange.h"
#include "RoomMap.h"
#include "Vitals.h"
#include "Wanderer.h"

namespace qvdemo {

class SiteRouter {
public:
    // fixtures: the folder of the sample pages of every page kind ("kindNN-....html"),
    // served below /fixture/ exactly as they are; empty for none.
    explicit SiteRouter(std::filesystem::path root, std::filesystem::path fixtures = {});

    HttpResponse Handle(const HttpRequest& request);

    // The folder below the site root that serves a host, empty for a host the site does not
    // know. Game hosts are matched under both game domains.
    static std::string FolderOf(const std::string& host);

    // Decodes an address path and makes it safe to join to a folder: empty when the path
    // is malformed or would leave the folder ("..", backslashes, NUL).
    static std::string SafePath(const std::string& rawPath);

private:
    using Fields = std::map<std::string, std::string>;

    HttpResponse City(const HttpRequest& request, const std::string& path, const Fields& query);
    HttpResponse Fixture(const std::string& path, const Fields& query, const std::string& rawQuery) const;
    HttpResponse Login(const HttpRequest& request, const Fields& form);
    HttpResponse Page(const std::string& folder, const std::string& file, const Fields& values,
                      int status = 200) const;
    HttpResponse File(const std::string& folder, const std::string& path) const;
    Fields CharacterValues(const std::string& login, const std::string& host) const;
    std::string Me(const HttpRequest& request) const;
    // Battles, elixirs and the character's hit points and mana (SiteRouterFights.cpp).
    void FillVitals(const std::string& me, Fields& values);
    std::optional<HttpResponse> Fights(const HttpRequest& request, const std::string& path, const Fields& query,
                                       const std::string& me, Fields& values);

    std::filesystem::path root_;
    std::filesystem::path fixtures_;
    GameWorld world_;
    BattleLogs battles_;
    Wanderer wanderer_;
    RoomMap rooms_;
    Vitals vitals_;
};

}  // namespace qvdemo
