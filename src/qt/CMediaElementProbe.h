#pragma once
// Tells whether the media framework behind Qt Multimedia has the elements its player builds
// its pipeline from. Qt's player dereferences an element it failed to make, so the client
// must not create one on a system that lacks them (a minimal install without the GStreamer
// plug-in packages).

#include <QStringList>

namespace qv {

class CMediaElementProbe {
public:
    // The element factories the player needs that the framework cannot find, in the order of
    // Needed(); empty when all are there. The framework is initialised on the first call.
    static QStringList Missing();
    // The elements Qt's player and audio output make, and the WAV parser for the common case.
    static const QStringList& Needed();
    // True when this build can look (linked with the framework); without it Missing() names
    // every element, so the player is never created blind.
    static bool CanProbe();
};

}  // namespace qv
