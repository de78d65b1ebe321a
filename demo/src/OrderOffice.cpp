/*
 * Chooses pages of the order's office site from the path and query. It serves fixed pages, a forum
 * topic list that exists for one forum only, and list pages whose title, note and table rows come
 * from built-in data. Any other path returns nothing, so the caller serves it from the files.
 */
#include "OrderOffice.h"

#include "UrlText.h"

namespace qvdemo {

namespace {

std::string Field(const std::map<std::string, std::string>& fields, const std::string& name) {
    auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
}

struct Person {
    const char* login;
    const char* level;
    const char* note;
};

// Each person becomes one table row linking the login to its info page, with the login passed
// through UrlText::Encode in the link's query.
std::string Rows(std::initializer_list<Person> people) {
    std::string rows;
    for (const Person& p : people)
        rows += "<tr><td><a href=\"http://capitalcity.arenagame.com/inf.pl?login=" + UrlText::Encode(W(p.login)) +
                "\" target=_blank>" + W(p.login) + "</a> [" + p.level + "]</td><td>" + W(p.note) + "</td></tr>\n";
    return rows;
}

}  // namespace

std::optional<PageChoice> OrderOffice::Route(const std::string& path, const Fields& query) {
    if (path == "/zk_za.php") return PageChoice{"zk_za.html", {}};
    if (path == "/forumtopics.php") {
        // Only ForumID 105 has topics; any other or missing id gives notopics.html with status
        // 404.
        if (Field(query, "ForumID") != "105") return PageChoice{"notopics.html", {}, 404};
        return PageChoice{"forumtopics.html", {}};
    }
    if (path != "/l_t_f.php") return std::nullopt;
    // One list page per group of the order's files.
    const std::string page = Field(query, "page");
    PageChoice p{"l_t_f.html", {}};
    if (page == "1") {
        p.values["TITLE"] = W("Лекари");
        p.values["NOTE"] = W("Снимают травмы за умеренную плату. Пишите в приват.");
        p.values["ROWS"] = Rows({{"Ласточка", "9", "лёгкие и средние травмы"}, {"Тихон", "7", "лёгкие травмы, по вечерам"}});
    } else if (page == "2") {
        p.values["TITLE"] = W("Наёмники");
        p.values["NOTE"] = W("Вступают в бой на вашей стороне.");
        p.values["ROWS"] = Rows({{"Бурый Медведь", "11", "групповые бои, 30 кр."}, {"Мрак", "10", "хаотичные бои"}});
    } else if (page == "7") {
        p.values["TITLE"] = W("Воры ЧС");
        p.values["NOTE"] = W("Чёрный список: не передавайте им вещей и кредитов.");
        p.values["ROWS"] = Rows({{"Рыжая", "6", "не вернула взятый на время меч (12.11)"}});
    } else {
        p.values["TITLE"] = W("Списки ордена");
        p.values["NOTE"] = W("Такого списка нет.");
        p.values["ROWS"] = "";
        p.status = 404;
    }
    return p;
}

}  // namespace qvdemo
