#pragma once
// The `external` object of one browser without the browser engine: the method table, the
// dispatch rules (case-sensitive names, too few arguments ignored, a first argument of the
// wrong type does nothing), the trust test on the calling page, the getters answered here and
// the handlers that the owning window attaches per method.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "browser/ExternalTypes.h"

namespace qv {

class IExternalHost;
class TShortInfo;

using ExtHandler = std::function<void(ExtCall&)>;

class CExternalDispatch {
public:
    enum class Result { None, Text, Int, Object };
    enum class Mode {
        Handler,      // the attached handler does everything (nothing without one)
        HandlerText,  // result = argument 1 after the handler had a chance to change it
        Host,         // answered by the object itself
        Nothing,      // accepted and ignored
    };
    struct Method {
        const char* name;
        int dispid;
        // One letter per argument: T text, I int, N number, O object, F int or flag, A any.
        const char* args;
        bool exact;  // exactly that many arguments
        Result result;
        Mode mode;
    };

    // Hosts whose pages may call the object.
    struct Trust {
        std::vector<std::string> domains;  // "arenagame.com": pages on *.arenagame.com
        std::vector<std::string> hosts;    // exact host names (the program's home host)
    };

    explicit CExternalDispatch(IExternalHost* host = nullptr);

    static const std::vector<Method>& Methods();
    // Case-sensitive lookup; nullptr for an unknown name.
    static const Method* Find(const std::string& name);

    // Attaches (or, with an empty function, removes) the handler of a method; every name that
    // shares the method's identifier shares the handler. Unknown names are ignored.
    void SetHandler(const std::string& name, ExtHandler handler);
    bool HasHandler(int dispid) const;
    void SetHost(IExternalHost* host) { host_ = host; }

    // The trust test on the calling page's address or origin (scheme://host[:port]/...).
    static bool IsTrusted(const std::string& address, const Trust& trust);
    // The trust configuration of the deployment values (game domains, order domain, home host).
    static Trust DeploymentTrust();

    // Calls a method by name. Returns false when the name is not a method (the script then
    // fails); true otherwise, with the answer in call.result (Kind::None for "no value").
    bool Invoke(const std::string& name, const std::vector<ExtValue>& args, ExtCall& call);
    // The same after the trust test on the calling page: an untrusted caller resolves no name.
    bool InvokeFrom(const std::string& callerAddress, const Trust& trust, const std::string& name,
                    const std::vector<ExtValue>& args, ExtCall& call);

    // Getters of the table, as functions.
    static std::string ClientEnvPath(const std::string& key, const std::string& imageHost);
    static std::string DungeonMap(pugi::xml_node dungeonRoot, int dungeon, int floor);
    static void FillOnlineEntry(class CDispObject& bag, const struct OnlineEntryValues& v);

    // The program-wide bags: one online entry object, one short-info object.
    static CDispObject& OnlineEntryObject();
    static TShortInfo& ShortInfoObject();
    // Set by the GetShortInfo handler when a download has filled the short-info object.
    static void SetShortInfoReady(bool ready);
    static bool ShortInfoReady();

private:
    bool ConvertArgs(const Method& m, const std::vector<ExtValue>& raw, std::vector<ExtValue>& out) const;
    void AnswerHost(const Method& m, ExtCall& call);

    IExternalHost* host_ = nullptr;
    std::map<int, ExtHandler> handlers_;
};

}  // namespace qv
