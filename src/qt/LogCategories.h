#pragma once
// The program's logging categories, one per area of the core's log (core/ILogSink.h). Each
// keeps warnings and errors by default; QT_LOGGING_RULES opens the rest, for example
// QT_LOGGING_RULES="qv.proxy.debug=true" or "qv.*=true".

#include <QLoggingCategory>

#include "core/ILogSink.h"

namespace qv {

Q_DECLARE_LOGGING_CATEGORY(lcProxy)
Q_DECLARE_LOGGING_CATEGORY(lcPages)
Q_DECLARE_LOGGING_CATEGORY(lcChat)
Q_DECLARE_LOGGING_CATEGORY(lcBrowser)
Q_DECLARE_LOGGING_CATEGORY(lcFrame)
Q_DECLARE_LOGGING_CATEGORY(lcData)

const QLoggingCategory& QtLogCategory(LogCategory category);

}  // namespace qv
