/*
 * Lists the GStreamer element factories that playback needs and reports which ones the installed
 * GStreamer lacks. When built without QV_HAVE_GSTREAMER, or when GStreamer fails to initialise,
 * every name counts as missing. CanProbe tells whether Missing can really check, or just returns
 * the full list.
 */
#include "qt/CMediaElementProbe.h"

#ifdef QV_HAVE_GSTREAMER
#include <gst/gst.h>
#endif

namespace qv {

const QStringList& CMediaElementProbe::Needed() {
    // Core (queue, input-selector, tee, identity, fakesink, capsfilter), base (uridecodebin,
    // the converters, volume) and good (autoaudiosink, wavparse) plug-in packages.
    static const QStringList names = {
        QStringLiteral("queue"),        QStringLiteral("input-selector"), QStringLiteral("tee"),
        QStringLiteral("identity"),     QStringLiteral("fakesink"),       QStringLiteral("capsfilter"),
        QStringLiteral("uridecodebin"), QStringLiteral("audioconvert"),   QStringLiteral("audioresample"),
        QStringLiteral("volume"),       QStringLiteral("videoconvert"),   QStringLiteral("videoscale"),
        QStringLiteral("autoaudiosink"), QStringLiteral("wavparse")};
    return names;
}

bool CMediaElementProbe::CanProbe() {
#ifdef QV_HAVE_GSTREAMER
    return true;
#else
    return false;
#endif
}

QStringList CMediaElementProbe::Missing() {
#ifdef QV_HAVE_GSTREAMER
    GError* error = nullptr;
    // gst_init_check takes no command-line arguments here. If it fails, nothing can be looked up,
    // so the whole list is reported.
    if (!gst_init_check(nullptr, nullptr, &error)) {
        if (error) g_error_free(error);
        return Needed();
    }
    QStringList missing;
    for (const QString& name : Needed()) {
        // The factory is looked up only to learn whether it exists, so the reference it returns is
        // released at once.
        GstElementFactory* factory = gst_element_factory_find(name.toLatin1().constData());
        if (factory)
            gst_object_unref(factory);
        else
            missing << name;
    }
    return missing;
#else
    return Needed();
#endif
}

}  // namespace qv
