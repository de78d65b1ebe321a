/*
 * Routes the core's log into Qt's logging. Each core level maps to a Qt message type: Enabled asks
 * the matching Qt category, and Write hands the text to a QMessageLogger under that category.
 * Install points both the core's sink and the protocol library's line callback here; Remove undoes
 * them in the reverse order.
 */
#include "qt/CQtLogSink.h"

#include <QDebug>
#include <QString>

#include <vantwire.h>

#include "core/Log.h"
#include "qt/LogCategories.h"

namespace qv {

namespace {

QtMsgType ToQt(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return QtDebugMsg;
    case LogLevel::Info: return QtInfoMsg;
    case LogLevel::Warning: return QtWarningMsg;
    case LogLevel::Error: return QtCriticalMsg;
    }
    // Reached only for a value outside the enum.
    return QtWarningMsg;
}

void ProxyLine(int32_t level, const char* message) {
    // The library's integer levels: 0 or below is Debug, 1 is Info, 2 is Warning, and anything
    // above is Error, e.g. 5 maps to Error.
    const LogLevel l = level <= 0 ? LogLevel::Debug : level == 1 ? LogLevel::Info : level == 2 ? LogLevel::Warning
                                                                                               : LogLevel::Error;
    // A null message is logged as an empty line.
    Log(LogCategory::Proxy, l, std::string_view(message ? message : ""));
}

CQtLogSink& Instance() {
    static CQtLogSink sink;
    return sink;
}

}  // namespace

bool CQtLogSink::Enabled(LogCategory category, LogLevel level) const {
    return QtLogCategory(category).isEnabled(ToQt(level));
}

void CQtLogSink::Write(LogCategory category, LogLevel level, std::string_view message) {
    const QLoggingCategory& c = QtLogCategory(category);
    const QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    // No file, line or function is known, so only the category name reaches the message handler.
    QMessageLogger logger(nullptr, 0, nullptr, c.categoryName());
    switch (level) {
    // noquote writes the text as it is, without the quotes QDebug otherwise puts around strings.
    case LogLevel::Debug: logger.debug(c).noquote() << text; break;
    case LogLevel::Info: logger.info(c).noquote() << text; break;
    case LogLevel::Warning: logger.warning(c).noquote() << text; break;
    case LogLevel::Error: logger.critical(c).noquote() << text; break;
    }
}

void CQtLogSink::Install() {
    SetLogSink(&Instance());
    QV_SetLogLine(&ProxyLine);
}

void CQtLogSink::Remove() {
    // The library is unhooked before the core's sink is reset, the reverse of Install.
    QV_SetLogLine(nullptr);
    SetLogSink(nullptr);
}

}  // namespace qv
