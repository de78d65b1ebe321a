#pragma once
// The one place through which the program reaches its secondary windows: each window area
// registers its windows by class name ("TMainSettings", "TPersonFrm", ...), and an action, a
// page call or another window opens one with Windows().Open(name[, args]) without knowing its
// type. A window is created on first use (or in the start order, see CProgram), kept, and
// freed at shutdown.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qv {

// Named values handed to a window when it opens, and read back from it when it closes (a
// dialog's answer). Game text in the values is Windows-1251, other text UTF-8.
using WindowArgs = std::map<std::string, std::string>;

class WindowRegistry {
public:
    // Creates the window, hidden. The registry owns it from then on.
    using Factory = std::function<QWidget*()>;
    // Shows the window with the arguments (modally or not, the window's choice) and may write
    // answers back into them. Its result is Open's result (for a dialog: accepted).
    using Opener = std::function<bool(QWidget& window, WindowArgs& args)>;

    // Registers (or replaces) a window. Without an opener, Open shows, raises and activates it.
    void Register(const std::string& name, Factory create, Opener open = {});
    bool Has(const std::string& name) const;

    // The window, created on first use; nullptr when no window of that name is registered.
    QWidget* Window(const std::string& name);
    // The window when it has been created, else nullptr (nothing is created).
    QWidget* Existing(const std::string& name) const;
    // The window as its own type, created on first use; nullptr when absent or of another type.
    template <class T>
    T* As(const std::string& name) { return qobject_cast<T*>(Window(name)); }

    // Opens a window. False when it is not registered (nothing happens) or its opener said no.
    bool Open(const std::string& name);
    bool Open(const std::string& name, WindowArgs& args);

    // Steps run at shutdown, in the order given, before the data files are saved (windows
    // write their lists back here).
    void AtShutdown(std::function<void()> step);
    void RunShutdownSteps();
    // Frees every window the registry created, newest first, and forgets all registrations.
    void Clear();

    // The names registered, in order of registration.
    std::vector<std::string> Names() const;

private:
    struct Entry {
        Factory create;
        Opener open;
        QPointer<QWidget> window;
    };
    std::map<std::string, Entry> entries_;
    std::vector<std::string> order_;
    std::vector<std::string> created_;
    std::vector<std::function<void()>> shutdown_;
};

// The program's registry.
WindowRegistry& Windows();

}  // namespace qv
