#pragma once
// The `external` object of one browser without the browser engine: the method table, the
// dispatch rules (case-sensitive names; a call whose arguments its handler refuses does
// nothing, see CPageCallBinder), the kinds of calling page each method answers, the getters
// answered here and the handlers that the owning window binds per method.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "browser/CPageCallBinder.h"
#include "browser/ExternalTypes.h"

namespace qv {

class TQV;

class IExternalHost;
class TShortInfo;

using ExtHandler = std::function<void(ExtCall&)>;

class CExternalDispatch {
public:
    enum class Result { None, Text, Int, Object };
    enum class Mode {
        Handler,      // the bound handler does everything (nothing without one)
        HandlerText,  // text: the handler's answer; without one, argument 1 comes back
        Host,         // answered by the object itself
        Nothing,      // accepted and ignored
    };
    // Who calls, decided from the calling frame's origin as the engine knows it. One bit each,
    // so a method names the kinds it answers; every other caller gets the answer an unknown
    // caller gets (the name does not resolve).
    enum Caller : unsigned {
        kUnknown = 0,
        kClient = 1,     // the client's own page library (res://zozi.dll)
        kStartPage = 2,  // the program's start page on its home host
        kGame = 4,       // pages of the game's hosts
        kOrder = 8,      // pages of the order's site (a third party)
    };
    struct Method {
        const char* name;
        int dispid;
        // No more arguments than the handler takes (the argument kinds are the handler's
        // parameter types, see CPageCallBinder).
        bool exact;
        Result result;
        Mode mode;
        unsigned callers;  // Caller bits
    };

    // Where the kinds of caller live.
    struct Trust {
        std::vector<std::string> gameDomains;   // "arenagame.com": game pages on *.arenagame.com
        std::vector<std::string> orderDomains;  // the order's site, *.orvane-order.org
        std::vector<std::string> startHosts;    // exact host names of the program's start page
    };

    explicit CExternalDispatch(IExternalHost* host = nullptr);

    static const std::vector<Method>& Methods();
    // Case-sensitive lookup; nullptr for an unknown name.
    static const Method* Find(const std::string& name);

    // Binds a typed handler to a method: its parameter types convert the page's arguments, its
    // return type is the answer (CPageCallBinder). Every name that shares the method's
    // identifier shares the handler. False (and nothing bound) for an unknown name or a return
    // type that is not the method's result kind.
    template <class F>
    bool Bind(const std::string& name, F handler) {
        return Attach(name, CPageCallBinder::AnswerOf<F>(), CPageCallBinder::Bind(std::move(handler)));
    }
    template <class C, class R, class... A>
    bool Bind(const std::string& name, R (C::*method)(A...), C* object) {
        return Bind(name, [method, object](A... a) -> R { return (object->*method)(std::forward<A>(a)...); });
    }
    void Unbind(const std::string& name);
    // A handler that checks the call as the page made it (the arguments unconverted; for a
    // text method call.text holds a first string argument and is the answer). An empty
    // function removes the handler.
    void SetHandler(const std::string& name, ExtHandler handler);
    bool HasHandler(int dispid) const;
    void SetHost(IExternalHost* host) { host_ = host; }
    // The data module the dungeon maps and the per-user values come from (none: empty answers).
    void SetData(TQV* data) { data_ = data; }

    // The kind of caller of an origin (scheme://host[:port]) or address; kUnknown for anything
    // else (other hosts and schemes, opaque origins, credentials in the authority).
    static Caller CallerOf(const std::string& origin, const Trust& trust);
    // Whether a caller of that kind may use the method.
    static bool Answers(const Method& m, Caller caller) { return caller != kUnknown && (m.callers & caller) != 0; }
    // The names a caller of that kind resolves, in table order (none for kUnknown).
    static std::vector<std::string> NamesFor(Caller caller);
    // The trust configuration of the deployment values (game domains, order domain, home host).
    static Trust DeploymentTrust();

    // Calls a method by name. Returns false when the name is not a method (the script then
    // fails); true otherwise, with the answer in call.result (Kind::None for "no value").
    bool Invoke(const std::string& name, const std::vector<ExtValue>& args, ExtCall& call);
    // The same for a calling page: a method the caller's kind may not use does not resolve,
    // exactly as for an unknown caller.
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
    bool Attach(const std::string& name, CPageCallBinder::Answer answer, CPageCallBinder::Bound bound);
    void AnswerHost(const Method& m, ExtCall& call);

    IExternalHost* host_ = nullptr;
    TQV* data_ = nullptr;
    std::map<int, CPageCallBinder::Bound> handlers_;
};

}  // namespace qv
