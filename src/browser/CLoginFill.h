#pragma once
// The login form filled in the game tab. One script, run in a world of its own beside the
// page's, decides and acts: it reads the committed document's location and the form's
// resolved action through the engine's own accessors (a page can neither replace them nor
// shadow them with a named element), and fills and sends the form only when both are on the
// game's hosts. The tab's pending address is never asked: it may be a navigation the client
// itself started while a foreign document is still the one shown.

#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace qv {

class TWBrowser;

class CLoginFill {
public:
    enum class Outcome {
        Filled,   // the game's form was filled and sent
        NoForm,   // a game page without the login form (or nothing to fill in)
        Foreign,  // not the game's page, or a form that posts elsewhere: nothing was touched
    };

    // The script for the domains (e.g. "arenagame.com"; a leading dot is ignored) with the
    // login and password (UTF-8). Its value is "filled", "noform" or "foreign".
    static QString Script(const std::vector<std::string>& domains, const std::string& login,
                          const std::string& password);
    static Outcome OutcomeOf(const QString& answer);

    // Runs the script in the browser's top document, in the client's isolated world; done gets
    // the outcome (Foreign when the browser went away or the script did not answer).
    static void Run(TWBrowser& browser, const std::vector<std::string>& domains, const std::string& login,
                    const std::string& password, std::function<void(Outcome)> done);
};

}  // namespace qv
