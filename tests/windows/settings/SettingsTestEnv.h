#pragma once
// The objects a settings window needs, on a program folder of its own: settings, the data
// module over the repository's resources, the language texts, a recording frame and the
// window context.

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <memory>

#include "core/CLocalizer.h"
#include "core/CResource.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "model/GameSession.h"
#include "windows/WindowContext.h"
#include "windows/common/RecordingFrame.h"

namespace qv::test {

struct SettingsTestEnv {
    SettingsTestEnv() {
        Localizer().LoadFile(QV_RESOURCES_DIR "/language/QV_RUS.LNG");
        SetResourceFolder(QV_RESOURCES_DIR);
        settings.Load(data.usersDocument);
    }
    TempDir dir;
    TMyRegistry settings{dir.path(), true};
    CResource resources{QV_RESOURCES_DIR};
    TQV data{settings, resources};
    RecordingFrame frame;
    GameSession session;
    WindowContext context{settings, data, session, frame, nullptr, nullptr, nullptr, nullptr, nullptr};
};

// A child widget of the given type whose text (or accessible name) is the text.
template <class T>
T* FindByText(QWidget& root, const QString& text) {
    for (T* w : root.findChildren<T*>()) {
        if constexpr (requires { w->text(); }) {
            if (w->text() == text) return w;
        }
        if (w->accessibleName() == text) return w;
    }
    return nullptr;
}

}  // namespace qv::test
