#pragma once
// The page calls of the plug-ins: getPluginsConfig (the configuration page's text),
// LoadPluginXML (a data file of the plugins folder as a document) and SavePluginXML (an
// element's document saved there). Names come from pages: only plain file names inside the
// folder are used.

#include <string>

namespace qv {

class CExternalDispatch;
struct ExtCall;
class TMyRegistry;

class CPluginBridge {
public:
    // Attaches the three handlers to a browser's dispatch.
    static void Attach(CExternalDispatch& dispatch, TMyRegistry& settings);

    // The handlers' work, for tests without a browser.
    static void PluginsConfig(const std::string& programFolder, ExtCall& call);
    static void LoadPluginXml(const std::string& programFolder, ExtCall& call);
    static void SavePluginXml(const std::string& programFolder, ExtCall& call);
};

}  // namespace qv
