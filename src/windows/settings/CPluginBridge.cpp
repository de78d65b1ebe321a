/*
 * Routes three page calls to a CPluginList built afresh for each call on the program folder. File
 * names and xml text from pages are converted from cp1251 to UTF-8 first. A call with missing or
 * wrongly typed arguments returns without setting a result.
 */
#include "windows/settings/CPluginBridge.h"

#include "browser/CExternalDispatch.h"
#include "browser/ExternalTypes.h"
#include "core/CPluginList.h"
#include "core/Cp1251.h"
#include "core/TMyRegistry.h"

namespace qv {

void CPluginBridge::Attach(CExternalDispatch& dispatch, TMyRegistry& settings) {
    // The handlers capture settings by reference and read programFolder at each call, so the
    // settings object must outlive the dispatch.
    dispatch.SetHandler("getPluginsConfig", [&settings](ExtCall& c) { PluginsConfig(settings.programFolder, c); });
    dispatch.SetHandler("LoadPluginXML", [&settings](ExtCall& c) { LoadPluginXml(settings.programFolder, c); });
    dispatch.SetHandler("SavePluginXML", [&settings](ExtCall& c) { SavePluginXml(settings.programFolder, c); });
}

void CPluginBridge::PluginsConfig(const std::string& programFolder, ExtCall& call) {
    call.result = ExtResult::Text(CPluginList(programFolder).ConfigText());
}

void CPluginBridge::LoadPluginXml(const std::string& programFolder, ExtCall& call) {
    if (call.args.empty() || call.args[0].type != ExtValue::Type::String) return;
    std::string xml;
    // When LoadXml fails, call.result is left unset.
    if (CPluginList(programFolder).LoadXml(Cp1251::ToUtf8(call.args[0].text), xml))
        call.result = ExtResult::XmlDocument(std::move(xml));
}

void CPluginBridge::SavePluginXml(const std::string& programFolder, ExtCall& call) {
    if (call.args.size() < 2 || call.args[0].type != ExtValue::Type::String) return;
    const ExtValue& element = call.args[1];
    if (element.type != ExtValue::Type::Object || element.objectKind != "element") return;
    CPluginList(programFolder).SaveXml(Cp1251::ToUtf8(call.args[0].text), Cp1251::ToUtf8(element.Field("xml")));
}

}  // namespace qv
