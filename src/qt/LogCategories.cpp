/*
 * Defines the Qt logging categories declared in the header, each showing warnings and above unless
 * logging rules say otherwise, and maps the core's LogCategory values onto them.
 */
#include "qt/LogCategories.h"

namespace qv {

Q_LOGGING_CATEGORY(lcProxy, "qv.proxy", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPages, "qv.pages", QtWarningMsg)
Q_LOGGING_CATEGORY(lcChat, "qv.chat", QtWarningMsg)
Q_LOGGING_CATEGORY(lcBrowser, "qv.browser", QtWarningMsg)
Q_LOGGING_CATEGORY(lcFrame, "qv.frame", QtWarningMsg)
Q_LOGGING_CATEGORY(lcData, "qv.data", QtWarningMsg)

const QLoggingCategory& QtLogCategory(LogCategory category) {
    switch (category) {
    case LogCategory::Proxy: return lcProxy();
    case LogCategory::Pages: return lcPages();
    case LogCategory::Chat: return lcChat();
    case LogCategory::Browser: return lcBrowser();
    case LogCategory::Frame: return lcFrame();
    case LogCategory::Data: return lcData();
    }
    // Reached only for a value outside the listed enumerators; such messages go to the frame
    // category.
    return lcFrame();
}

}  // namespace qv
